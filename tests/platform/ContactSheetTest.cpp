// One picture per kind of widget of this part of the view layer, written
// under the build folder (screenshots/platform/) for a person to look at,
// and checked where a defect would show: text inside its panel, buttons with
// their titles, panels where they belong.
#include "support/PlatformTestSupport.h"

#include "platform/AlertController.h"
#include "platform/BasicAnimation.h"
#include "platform/Bundle.h"
#include "platform/Button.h"
#include "platform/ImageContext.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/Paths.h"
#include "platform/PdfDocument.h"
#include "platform/PopoverController.h"
#include "platform/QtConvert.h"
#include "platform/ScrollView.h"
#include "platform/VisualEffectView.h"
#include "platform/ViewRenderer.h"
#include "platform/WebView.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <filesystem>
#include <fstream>
#include <numbers>

using namespace rodozidi;

namespace {


// Gives the picture folder beside the test bundle and creates it when needed. An existing folder
// is no error for create_directories, so each save can call this again.
std::filesystem::path shotFolder()
{
    const auto dir = std::filesystem::path(RODOZIDI_TEST_BUNDLE).parent_path() / "screenshots" / "platform";
    std::filesystem::create_directories(dir);
    return dir;
}

// A failed write is a fatal failure, but ASSERT_TRUE returns only from this helper: the calling
// test carries on and still checks the picture it holds in memory.
void save(const QImage& image, const std::string& name)
{
    ASSERT_TRUE(image.save(QString::fromStdString((shotFolder() / (name + ".png")).string())));
}

// Some lit pixel (brighter than `level`) inside the rectangle.
bool hasInk(const QImage& image, const Rect& r, int level = 150, bool dark = false)
{
    // The rectangle is used directly as pixel coordinates, with the maximum edges left out. That
    // fits pictures drawn at one pixel per point; at scale 2 the caller would have to double its
    // numbers.
    for (int y = static_cast<int>(r.minY()); y < static_cast<int>(r.maxY()); ++y)
        for (int x = static_cast<int>(r.minX()); x < static_cast<int>(r.maxX()); ++x) {
            // With `dark` set the question turns round: all three channels must lie below `level`,
            // whereas a lit pixel needs only one channel above it.
            const auto c = test::pixelAt(image, x, y);
            if (dark ? (c.r < level && c.g < level && c.b < level) : (c.r > level || c.g > level || c.b > level))
                return true;
        }
    return false;
}

// Lettering on a light panel: some pixel well away from the panel's grey.
bool hasLettering(const QImage& image, const Rect& r)
{
    for (int y = static_cast<int>(r.minY()); y < static_cast<int>(r.maxY()); ++y)
        for (int x = static_cast<int>(r.minX()); x < static_cast<int>(r.maxX()); ++x) {
            // Taking the smallest channel lets coloured titles count as well as black ones: a red
            // of (255, 60, 50) has a minimum of 50, while a light grey panel stays above 150 in
            // all three.
            const auto c = test::pixelAt(image, x, y);
            if (std::min({ c.r, c.g, c.b }) < 150)
                return true;
        }
    return false;
}

// Fills the size with 50-point tiles in 60-point cells, so that a panel or blur on top has strong
// colours and dark gaps behind it. The caller adds the returned root to its window.
std::shared_ptr<View> colourfulBackground(Size size)
{
    auto root = View::make(Rect { { 0, 0 }, size });
    root->setBackgroundColor(Color::grey(0.1f));
    int i = 0;
    for (double y = 0; y < size.height; y += 60)
        for (double x = 0; x < size.width; x += 60, ++i) {
            auto tile = View::make(Rect { x + 5, y + 5, 50, 50 });
            // Stepping by 7 out of 24 puts neighbours far apart in hue: 0, 7/24, 14/24, 21/24,
            // then 28 % 24 = 4/24. As 7 and 24 share no factor, 24 tiles pass before a hue
            // repeats; `i` runs on from row to row.
            tile->setBackgroundColor(Color::fromHSB(static_cast<float>((i * 7) % 24) / 24, 0.7f, 0.9f));
            tile->setCornerRadius(8);
            root->addSubview(tile);
        }
    return root;
}

// Runs the sheets on virtual time and undoes the bundle folder that the web view test sets. The
// blur setting is not reset here, so a test that turns it on must turn it off itself.
class ContactSheet : public test::VirtualTimeTest {
protected:
    void TearDown() override
    {
        // The folder changes first and the bundle is reset after it, in the same order as when a
        // test sets its own folder.
        Paths::setBundleFolder("");
        Bundle::reset();
        VirtualTimeTest::TearDown();
    }
    // The button of an action in window points.
    static Rect frameOf(const AlertController& dialog, int index)
    {
        // Converting to a null view gives window coordinates, which match the pixels of a rendered
        // frame. An action without a button gives an empty rectangle.
        auto b = dialog.buttonForAction(index);
        return b ? b->convertRect(b->bounds(), nullptr) : Rect {};
    }
};

} // namespace

TEST_F(ContactSheet, ScrollViews)
{
    Window window({ 700, 400 });
    window.resize(700, 400);
    window.rootView()->setBackgroundColor(Color::grey(0.15f));
    // A gallery-like grid that scrolls down, and a colour strip that scrolls sideways.
    auto grid = std::make_shared<ScrollView>(Rect { 20, 20, 400, 360 });
    grid->setBackgroundColor(Color::black());
    grid->setContentSize({ 400, 1200 });
    for (int i = 0; i < 30; ++i) {
        // The integer division gives the row: i = 9 is column 0, row 3, at (10, 370). The last row
        // starts at 1090 and ends at 1200, exactly the content height set above.
        auto slot = std::make_shared<Button>(Rect { 10 + (i % 3) * 130.0, 10 + (i / 3) * 120.0, 120, 110 });
        slot->setBackgroundImage(Image::fromColor(Color::fromHSB(i / 30.0f, 0.5f, 0.8f)), ControlState::Normal);
        slot->setTitle("Slot " + std::to_string(i + 1), ControlState::Normal);
        slot->setTitleColor(Color::black(), ControlState::Normal);
        grid->addSubview(slot);
    }
    auto strip = std::make_shared<ScrollView>(Rect { 440, 20, 240, 60 });
    strip->setBackgroundColor(Color::grey(0.1f));
    strip->setContentSize({ 900, 60 });
    for (int i = 0; i < 30; ++i) {
        auto dot = View::make(Rect { 10 + i * 30.0, 17, 25, 25 });
        dot->setBackgroundColor(Color::fromHSB(i / 30.0f, 1, 1));
        // Half of the 25-point side, which turns the square into a circle.
        dot->setCornerRadius(12.5);
        strip->addSubview(dot);
    }
    window.rootView()->addSubview(grid);
    window.rootView()->addSubview(strip);
    // Set without animation, so the offsets already hold in the frame rendered below although no
    // virtual time passes.
    grid->setContentOffset({ 0, 300 }, false);
    strip->setContentOffset({ 200, 0 }, false);
    // The indicators must be flashed before the frame is rendered, or the check on the right edge
    // finds nothing. The third column of slots ends at window x = 20 + 390 = 410, so light pixels
    // from 412 on belong to the indicator.
    grid->flashScrollIndicators();
    strip->flashScrollIndicators();
    const QImage image = window.renderFrame();
    save(image, "scroll_view");
    // Slot 10 (row 3, first column) at the top of the scrolled grid, its title visible.
    EXPECT_TRUE(hasInk(image, { 60, 50, 60, 40 }, 60, true));
    // The vertical indicator on the grid's right edge, the horizontal one under the strip.
    EXPECT_TRUE(hasInk(image, { 412, 20, 6, 360 }, 100));
    // The grid ends at y = 380. Without clipping, a slot of the row at content y 610 to 720 would
    // cover this point, since 390 - 20 + 300 = 670; instead the window's grey shows, 0.15 * 255 =
    // 38.
    EXPECT_TRUE(test::colorNear(image, 30, 390, { 38, 38, 38, 255 })) << "the grid is clipped to its frame";
}

TEST_F(ContactSheet, WebView)
{
    // The process id keeps test processes that run side by side out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("rodozidi-sheet-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    QImage picture(60, 60, QImage::Format_ARGB32);
    picture.fill(QColor(230, 160, 40));
    { QPainter p(&picture); p.setBrush(QColor(40, 90, 200)); p.drawEllipse(10, 10, 40, 40); }
    // The painter above sits in a block of its own, so it has finished with the picture before it
    // is saved.
    picture.save(QString::fromStdString((folder / "Badge.png").string()));
    // The stream is a temporary: it closes, and so flushes the page, at the end of this statement,
    // well before the web view loads the file.
    std::ofstream(folder / "Tip07.html")
        << "<html><body style=\"background-color:#000000; color:#e6e6e6\">"
           "<h2 style=\"color:#e69933\">Glide reflections</h2>"
           "<p><img src=\"Badge.png\" width=\"60\" height=\"60\" align=\"left\"> A glide reflection mirrors the "
           "pattern in a line and moves it along that line. Draw a stroke and watch its copies.</p>"
           "<p>Read on: <a href=\"Tip08.html\">the next tip</a>.</p>"
           "<ul><li>Seventeen plane groups</li><li>Colour symmetry</li></ul></body></html>";
    // The page names its picture by file name only, so the folder has to be the bundle before the
    // page is loaded.
    Paths::setBundleFolder(folder.string());
    Bundle::reset();
    Window window({ 420, 300 });
    window.resize(420, 300);
    auto web = std::make_shared<WebView>(Rect { 10, 10, 400, 280 });
    web->setBackgroundColor(Color::clear());
    web->scrollView()->setBackgroundColor(Color::black());
    window.rootView()->addSubview(web);
    // Stops the test when the page does not load, as the pixel checks would then say nothing
    // useful. TearDown still runs and resets the bundle.
    ASSERT_TRUE(web->loadFileURL((folder / "Tip07.html").string()));
    const QImage image = window.renderFrame();
    save(image, "web_view");
    // The files can go now, because the checks below read only the rendered picture.
    std::filesystem::remove_all(folder);
    EXPECT_TRUE(hasInk(image, { 20, 15, 200, 30 }, 180)) << "the heading";
    // The circle's centre is 30 points into the picture, so with the picture starting near x = 18
    // the sample at 48 falls in the middle of the blue. The wide tolerance allows for scaling and
    // smoothing.
    EXPECT_TRUE(test::colorNear(image, 48, 88, { 40, 90, 200, 255 }, 30)) << "the picture from the bundle";
    EXPECT_TRUE(hasInk(image, { 90, 80, 300, 40 }, 180)) << "text beside the picture";
    // The page is black and its text is #e6e6e6, or 230 per channel. Bullets in a default black
    // would never pass the level of 180.
    EXPECT_TRUE(hasInk(image, { 42, 160, 12, 30 }, 180)) << "the list's bullets in the text's colour";
}

TEST_F(ContactSheet, Alert)
{
    Window window({ 1024, 768 });
    window.resize(1024, 768);
    window.rootView()->addSubview(colourfulBackground({ 1024, 768 }));
    auto alert = AlertController::create("Photo could not be saved",
                                         "The picture could not be written to the Pictures folder. Check that the "
                                         "folder exists and can be written to.",
                                         AlertStyle::Alert);
    alert->addAction({ "Cancel", AlertActionStyle::Cancel, {} });
    alert->addAction({ "Try again", AlertActionStyle::Default, {} });
    // Presented without animation, so the very next frame shows the panel in its final place.
    alert->present(*window.rootView(), false);
    QImage image = window.renderFrame();
    save(image, "alert");
    const Rect panel = alert->panelView()->frame();
    // Title and message inside the panel, both buttons titled.
    EXPECT_TRUE(hasInk(image, { panel.minX() + 10, panel.minY() + 15, panel.width() - 20, 25 }, 60, true));
    for (int i = 0; i < 2; ++i) {
        const Rect b = frameOf(*alert, i);
        // The inset keeps the button's borders and the panel's edge out of the search, so that
        // only the title can count as lettering.
        EXPECT_TRUE(hasLettering(image, b.insetBy(10, 8))) << "button " << i << " shows its title";
        EXPECT_GE(b.minY(), panel.minY());
        // Half a point of slack allows for rounding in the layout.
        EXPECT_LE(b.maxY(), panel.maxY() + 0.5);
    }
    // The other alert shape: three stacked buttons, one destructive.
    alert->dismiss(false);
    // The first alert was dismissed before this one is made, also without animation, so the two
    // never share a frame.
    auto three = AlertController::create("Clear the drawing?", "", AlertStyle::Alert);
    three->addAction({ "Clear", AlertActionStyle::Destructive, {} });
    three->addAction({ "Keep layers", AlertActionStyle::Default, {} });
    three->addAction({ "Cancel", AlertActionStyle::Cancel, {} });
    three->present(*window.rootView(), false);
    image = window.renderFrame();
    save(image, "alert_stacked");
    const Rect clear = frameOf(*three, 0);
    // Indices follow the order of addAction: 0 is "Clear" and 2 is "Cancel", which must lie wholly
    // below it.
    EXPECT_LT(clear.maxY(), frameOf(*three, 2).minY());
    bool red = false;
    // Searches only inside the button, because the background has red tiles of its own: hue 0 at
    // saturation 0.7 and brightness 0.9 is about (230, 69, 69) and would pass too. Both loops stop
    // at the first hit, so a later pixel cannot overwrite the result.
    for (double x = clear.minX(); x < clear.maxX() && !red; ++x)
        for (double y = clear.minY(); y < clear.maxY() && !red; ++y) {
            const auto c = test::pixelAt(image, x, y);
            red = c.r > 200 && c.g < 120 && c.b < 120;
        }
    EXPECT_TRUE(red) << "the destructive title is red";
}

TEST_F(ContactSheet, ActionSheet)
{
    Window window({ 320, 667 });
    window.resize(320, 667);
    window.rootView()->addSubview(colourfulBackground({ 320, 667 }));
    auto sheet = AlertController::create("Export", "", AlertStyle::ActionSheet);
    for (const char* title : { "Share picture", "Share tile", "Send drawing", "Export preferences", "To the companion app", "Gallery" })
        sheet->addAction({ title, AlertActionStyle::Default, {} });
    sheet->addAction({ "Cancel", AlertActionStyle::Cancel, {} });
    sheet->present(*window.rootView(), false);
    const QImage image = window.renderFrame();
    save(image, "action_sheet");
    // Six entries and "Cancel" make seven buttons, all of which must fit into the narrow 320 by
    // 667 window.
    for (int i = 0; i < 7; ++i) {
        const Rect b = frameOf(*sheet, i);
        EXPECT_GE(b.minX(), 0);
        EXPECT_LE(b.maxX(), 320);
        EXPECT_LE(b.maxY(), 667);
        EXPECT_TRUE(hasLettering(image, b.insetBy(20, 10))) << "entry " << i << " shows its title";
    }
    // The title has no view to ask for here, so it is sought in a band from 30 to 10 points above
    // the first button, across the middle of the window. The level of 160 lets grey lettering
    // count as dark.
    EXPECT_TRUE(hasInk(image, { 100, frameOf(*sheet, 0).minY() - 30, 120, 20 }, 160, true)) << "the title";
}

TEST_F(ContactSheet, Popovers)
{
    Window window({ 1024, 768 });
    window.resize(1024, 768);
    window.rootView()->addSubview(colourfulBackground({ 1024, 768 }));
    auto exportButton = std::make_shared<Button>(Rect { 880, 690, 100, 50 });
    exportButton->setBackgroundImage(Image::fromColor(Color::grey(0.3f)), ControlState::Normal);
    exportButton->setTitle("Export", ControlState::Normal);
    exportButton->setSelected(true);
    window.rootView()->addSubview(exportButton);
    // The export menu as a popover at its button.
    auto menu = AlertController::create("Export", "", AlertStyle::ActionSheet);
    for (const char* title : { "Share picture", "Share tile", "Send drawing", "Export layers", "Gallery" })
        menu->addAction({ title, AlertActionStyle::Default, {} });
    menu->addAction({ "Cancel", AlertActionStyle::Cancel, {} });
    // The anchor has to be set before presenting, so that the menu is placed at its button. The
    // rectangle is in the button's own coordinates, hence its bounds.
    menu->setPopoverAnchor(exportButton, exportButton->bounds());
    menu->present(*window.rootView(), false);
    // And a plain popover with content of its own at the top left.
    auto content = View::make(Rect { 0, 0, 260, 120 });
    content->setBackgroundColor(Color::grey(0.2f));
    auto label = std::make_shared<Label>(Rect { 15, 15, 230, 90 });
    label->setText("Shear and squeeze of the lattice, in a popover pointing at its button.");
    label->setNumberOfLines(0);
    label->setTextColor(Color::white());
    label->setFont(Font::systemFont(16));
    content->addSubview(label);
    auto tools = PopoverController::create(content);
    // This anchor is given in the root view's coordinates and spans y 40 to 80, near the top left
    // corner, which leaves little room above it.
    tools->presentFromRect({ 40, 40, 60, 40 }, *window.rootView(), PopoverArrow::Any, false);
    const QImage image = window.renderFrame();
    save(image, "popover");
    // The menu stands above its button and lists its entries with titles.
    const Rect first = frameOf(*menu, 0), last = frameOf(*menu, 4);
    // 690 is the top of the export button. Index 4, "Gallery", is the last ordinary entry;
    // "Cancel" at index 5 is not looked at.
    EXPECT_LT(last.maxY(), 690);
    EXPECT_TRUE(hasLettering(image, first.insetBy(40, 10)));
    EXPECT_TRUE(hasLettering(image, last.insetBy(40, 10)));
    // The content popover hangs below its anchor with its text inside.
    const Rect box = content->convertRect(content->bounds(), nullptr);
    // 80 is the bottom of the anchor, 40 + 40.
    EXPECT_GE(box.minY(), 80);
    // The content's grey of 0.2 is only 51, so a pixel above 200 must come from the white text.
    EXPECT_TRUE(hasInk(image, box.insetBy(20, 20), 200));
}

TEST_F(ContactSheet, BlurViews)
{
    Window window({ 640, 300 });
    window.resize(640, 300);
    window.rootView()->addSubview(colourfulBackground({ 640, 300 }));
    // Builds a labelled blur panel and adds it to the window at once, so each call changes what
    // the next frame shows.
    const auto panel = [&](double x, const std::string& text) {
        auto blur = std::make_shared<VisualEffectView>(BlurEffectStyle::Dark, Rect { x, 40, 260, 220 });
        blur->setCornerRadius(20);
        blur->setClipsToBounds(true);
        auto label = std::make_shared<Label>(Rect { 20, 90, 220, 40 });
        label->setText(text);
        label->setTextColor(Color::white());
        label->setTextAlignment(TextAlignment::Center);
        blur->addSubview(label);
        window.rootView()->addSubview(blur);
        return blur;
    };
    panel(40, "Dark blur");
    // Taken while the left panel stands alone and the setting is off; it supplies the left half of
    // the final picture.
    const QImage blurred = window.renderFrame();
    VisualEffectView::setReduceTransparency(true);
    panel(340, "Reduce transparency");
    VisualEffectView::setReduceTransparency(false);
    QImage image = window.renderFrame();
    // Left: as it blurs; right: as it looks with the setting on.
    {
        // Puts the sheet together from two frames, since the setting acts on the whole process and
        // one frame cannot show both looks. The halves meet at x = 320, between the left panel's
        // end at 300 and the right one's start at 340, and together cover the whole picture. The
        // block ends the painter before the picture is saved.
        QPainter p(&image);
        p.drawImage(QRect(0, 0, 320, 300), blurred, QRect(0, 0, 320, 300));
        // The setting counts at drawing time, so it must be on while this frame renders. It goes
        // off again straight away to keep later tests blurred.
        VisualEffectView::setReduceTransparency(true);
        const QImage opaque = window.renderFrame();
        VisualEffectView::setReduceTransparency(false);
        p.drawImage(QRect(320, 0, 320, 300), opaque, QRect(320, 0, 320, 300));
    }
    save(image, "blur_view");
    EXPECT_TRUE(hasInk(image, { 60, 100, 220, 60 }, 200)) << "the label on the blur";
    const Color solid = VisualEffectView::solid(BlurEffectStyle::Dark);
    const int g = static_cast<int>(std::lround(solid.r * 255));
    // The point is 20 points into the right panel from its left and top edges, clear of the
    // rounded corner and above the label, which starts at y = 130. The next check takes the
    // matching point in the left panel, 40 + 20 = 60.
    EXPECT_TRUE(test::colorNear(image, 360, 60, { g, g, g, 255 }, 1));
    // The blur varies with what lies beneath; the opaque panel does not.
    EXPECT_FALSE(test::colorNear(image, 60, 60, { g, g, g, 255 }, 1));
}

TEST_F(ContactSheet, PdfInAnImageView)
{
    // A figure like the usage screen's: boxes and labels on a page.
    const auto path = std::filesystem::temp_directory_path() / ("rodozidi-sheet-" + std::to_string(::getpid()) + ".pdf");
    {
        QPdfWriter writer(QString::fromStdString(path.string()));
        // At 72 dots per inch one painter unit is one point, so the drawing below uses the page's
        // own 500 by 360 measure.
        writer.setResolution(72);
        writer.setPageSize(QPageSize(QSizeF(500, 360), QPageSize::Point));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter p(&writer);
        p.fillRect(QRectF(0, 0, 500, 360), QColor(20, 20, 30));
        p.setPen(QPen(QColor(230, 160, 60), 4));
        p.drawRect(QRectF(20, 20, 460, 320));
        p.setBrush(QColor(60, 120, 220));
        p.drawEllipse(QPointF(250, 180), 90, 90);
        p.setPen(Qt::white);
        p.setFont(QFont("DejaVu Sans", 24));
        p.drawText(QRectF(20, 290, 460, 40), Qt::AlignCenter, "Usage figure");
    }
    // The block above has ended the painter and then the writer, so the file is complete when it
    // is opened here.
    auto document = PdfDocument::open(path.string());
    ASSERT_TRUE(document);
    const Rect frame { 0, 0, 500, 360 };
    ImageContext context({ frame.width(), frame.height() }, false, 2);
    // Moves the origin to the bottom and turns the y axis upwards, as PDF pages have it: y = 0
    // lands on 360 and y = 360 on 0. Without this pair the page would come out upside down.
    context.painter().translate(0, frame.height());
    context.painter().scale(1, -1);
    // The final `true` multiplies the page's transform into the flip already set; without it the
    // flip would be replaced. Pages are counted from 1.
    context.painter().setWorldTransform(toQTransform(*document->drawingTransform(1, frame, true)), true);
    document->drawPage(1, context.painter());
    auto view = std::make_shared<ImageView>(frame);
    view->setImage(context.image());
    auto root = View::make(Rect { 0, 0, 540, 400 });
    root->setBackgroundColor(Color::grey(0.3f));
    // Centring the 500 by 360 view in the 540 by 400 root leaves 20 points all round, so the
    // circle's centre at (250, 180) on the page shows up at (270, 200).
    view->setCenter({ 270, 200 });
    root->addSubview(view);
    const QImage image = renderToImage(*root);
    save(image, "pdf_view");
    std::filesystem::remove(path);
    EXPECT_TRUE(test::colorNear(image, 270, 200, { 60, 120, 220, 255 }, 12)) << "the circle in the middle";
    EXPECT_TRUE(hasInk(image, { 170, 330, 200, 30 }, 200)) << "the caption at the bottom, upright";
}

TEST_F(ContactSheet, LayerAnimations)
{
    // A row of tiles, each caught at another moment of a turn into its orientation.
    auto root = View::make(Rect { 0, 0, 700, 160 });
    root->setBackgroundColor(Color::black());
    ImageContext tileArt({ 100, 100 }, false, 2);
    tileArt.painter().fillRect(QRectF(0, 0, 100, 100), QColor(230, 200, 120));
    // Only the top left quarter is red, so a turned tile shows where that corner went.
    tileArt.painter().fillRect(QRectF(0, 0, 50, 50), QColor(200, 40, 40));
    tileArt.painter().setPen(QPen(Qt::black, 3));
    tileArt.painter().drawLine(QPointF(10, 90), QPointF(90, 10));
    const Image art = tileArt.image();
    const Transform3D targets[] = {
        Transform3D::makeRotation(std::numbers::pi, 0, 0, 1), Transform3D::makeRotation(std::numbers::pi, 1, 0, 0),
        Transform3D::makeRotation(std::numbers::pi, 1, 1, 0), Transform3D::makeRotation(std::numbers::pi, 0, 1, 0),
        Transform3D::makeRotation(std::numbers::pi, 1, -1, 0), Transform3D::makeRotation(std::numbers::pi / 2, 0, 0, 1),
    };
    const double moments[] = { 0.25, 0.4, 0.5, 0.75, 0.9, 1.0 };
    for (int i = 0; i < 6; ++i) {
        // Tiles are 100 wide with gaps of 15: the last starts at 15 + 5 * 115 = 590 and ends at
        // 690, inside the root's 700.
        auto tile = std::make_shared<ImageView>(Rect { 15 + i * 115.0, 30, 100, 100 });
        tile->setImage(art);
        root->addSubview(tile);
        BasicAnimation turn("transform");
        turn.fromValue = Transform3D::identity();
        turn.toValue = targets[i];
        turn.duration = 1;
        // Starting in the past lets one render catch every tile at its own moment without moving
        // the clock: with a duration of 1, the first tile is 0.25 seconds into its turn.
        turn.beginTime = now() - moments[i];
        // The last tile's animation has run its full second when the picture is drawn. Keeping it,
        // and filling forwards, holds the end value; otherwise the tile would fall back to its
        // unturned state.
        turn.removedOnCompletion = false;
        turn.fillMode = FillMode::Forwards;
        tile->addAnimation(turn, "transform");
    }
    const QImage image = renderToImage(*root);
    save(image, "layer_animation");
    // The last tile has made its quarter turn: the red corner is top right.
    EXPECT_TRUE(test::colorNear(image, 590 + 75, 55, { 200, 40, 40, 255 }, 20));
    // The third stands half-way through a flip on the diagonal: a thin band only.
    EXPECT_TRUE(test::colorNear(image, 245 + 5, 80 - 40, { 0, 0, 0, 255 }, 10));
}
