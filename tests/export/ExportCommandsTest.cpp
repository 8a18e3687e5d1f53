// The export commands on both real engines: what is grabbed, encoded and
// offered, the exchange file, the companion hand-off and the outside links.
#include "ReceiveTestKit.h"

#include "export/CompanionHandoff.h"
#include "export/ExportCommands.h"
#include "export/OutsideLinks.h"
#include "export/PhotoShareHelper.h"
#include "paint/document/Base64.h"
#include "paint/document/DocumentJournal.h"
#include "paint/document/DocumentWriter.h"
#include "paint/render/ImageGrabbing.h"
#include "paint/render/RenderTestKit.h"
#include "symmetry/PlaneGroupLists.h"
#include "platform/Bundle.h"
#include "platform/DocumentInteractionController.h"
#include "platform/RatingPrompt.h"
#include "platform/Button.h"
#include "platform/View.h"
#include "platform/ViewRenderer.h"
#include "support/PlatformFakes.h"
#include "support/PlatformTestSupport.h"

#include <QBuffer>
#include <QImageReader>

using namespace rodozidi;
using namespace rodozidi::test;

namespace {

// Stands in for the application around the export commands. A test sets the public fields, and the
// overrides hand them back unchanged or count a call, so a wrong result can be traced to the
// commands and not to the host.
class FakeExportHost final : public ExportHost {
public:
    MyPaintViewProt* view { nullptr };
    DocumentFakeSlotPaint paint;
    SymmetryDescriptorInputs inputs;
    bool sphere { false }, hyperbolic { false }, egg { false }, phone { false };
    // Call counters: eggPanels counts requests for the egg panel, events counts reported
    // significant events. Nothing here resets them, so an expected number covers all calls since
    // the fixture was made.
    int eggPanels { 0 }, events { 0 };
    std::shared_ptr<View> root { std::make_shared<View>(Rect { 0, 0, 1024, 768 }) };
    CompanionOptions companion;

    MyPaintViewProt* paintView() override { return view; }
    SlotStorePaint* documentPaint() override { return &paint; }
    SymmetryDescriptorInputs descriptorInputs() override { return inputs; }
    bool sphereActive() override { return sphere; }
    bool hyperbolicSelected() override { return hyperbolic; }
    bool eggSelected() override { return egg; }
    void specialForEggs() override { ++eggPanels; }
    void significantEvent() override { ++events; }
    View* shareView() override { return root.get(); }
    std::optional<Rect> exportPosition() override
    {
        // No anchor at all, rather than an empty rectangle, is what marks a phone here; the
        // sharing side then has to place its options without one.
        if (phone)
            return std::nullopt;
        // The namespace is needed: inside this class the plain name finds this member, which takes
        // no arguments, before the free function. With proActive set, as in the fixture, the
        // result is the point 795, 700.
        return rodozidi::exportPosition(false, inputs.proActive);
    }
    CompanionOptions companionOptions() override { return companion; }
    std::weak_ptr<DocumentInteractionDelegate> shareDelegate() override { return {}; }
};

// The test bundle's addresses (the fixture's members are made before SetUp).
OutsideAddresses bundleAddresses()
{
    // The fixture calls this from a member initializer, which runs before its SetUp, so the bundle
    // has to be chosen here already. SetUp chooses the same one again.
    Paths::setBundleFolder(RODOZIDI_TEST_BUNDLE);
    Bundle::reset();
    return OutsideAddresses::fromBundle();
}

// A documents folder, the sharing component and the commands over one engine.
class ExportFixture : public VirtualTimeTest {
protected:
    // Installs the process-wide doubles after the base class is ready. The inputs select group 10
    // with proActive on, which the picture tests see again as the description P4m;0.
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        Paths::setBundleFolder(RODOZIDI_TEST_BUNDLE);
        Bundle::reset();
        UrlOpener::install(opener);
        UserDefaults::installSharedSuite(suite);
        host.inputs.selectedGroup = 10;
        host.inputs.proActive = true;
    }
    // The opener and the shared suite are installed globally but owned by this fixture, so they
    // are taken out again before it dies; otherwise the next test would start with this one's
    // doubles.
    void TearDown() override
    {
        UrlOpener::install(nullptr);
        UserDefaults::installSharedSuite(nullptr);
        VirtualTimeTest::TearDown();
    }
    // A file that is missing or can't be read comes back as an empty string, so a caller can't
    // tell it from an empty file. Tests that need the difference ask AtomicFile::exists.
    std::string sharedFile(const std::string& name) const
    {
        return AtomicFile::read(documents.file(name)).value_or(std::string {});
    }

    // The order of these members matters, as each is built from those above it: share needs the
    // folder, links the opener, companion the suite and links, and commands needs host, share,
    // defaults and companion. Destruction runs the other way round, so nothing is used after the
    // object it refers to has gone.
    LogCapture quiet;
    DocumentTempFolder documents;
    MemoryUserDefaults defaults;
    std::shared_ptr<MemoryUserDefaults> suite { std::make_shared<MemoryUserDefaults>() };
    std::shared_ptr<RecordingUrlOpener> opener { std::make_shared<RecordingUrlOpener>() };
    FakeExportHost host;
    PhotoShareHelper share { documents.path() };
    OutsideLinks links { bundleAddresses(), *opener };
    CompanionHandoff companion { *suite, links };
    // A fixed clock makes the exchange file's name predictable: 1700000000 gives
    // rodozidi_1700000000.qila. The lambda in commands reads this field at each call, so a test
    // may change it at any time.
    long long clockSeconds { 1700000000 };
    ExportCommands commands { host, share, defaults, &companion, [this] { return clockSeconds; } };
};

// Adds a real engine with something drawn on it. Tests written with TEST_P on this class run once
// for each engine kind listed in the instantiation further down.
class EngineExport : public ExportFixture, public ::testing::WithParamInterface<EngineKind> {
protected:
    // Group 10 is chosen before the stroke, so the drawing is made under that symmetry. If the rig
    // isn't ok, the fatal assertion ends SetUp and the test body is skipped, so no test meets a
    // null host.view.
    void SetUp() override
    {
        ExportFixture::SetUp();
        rig = std::make_unique<EngineRig>(GetParam());
        ASSERT_TRUE(rig->ok);
        rig->group(10);
        rig->stroke({ { 20, 20 }, { 60, 40 }, { 90, 90 } });
        host.view = rig->view.get();
    }
    // The engine goes first, while the doubles installed by the base fixture are still in place.
    void TearDown() override
    {
        rig.reset();
        ExportFixture::TearDown();
    }
    // The offered picture, decoded; its description.
    std::pair<QImage, std::string> offeredPicture() const
    {
        // Reads the file back from disk instead of asking the commands, so the test sees what a
        // receiving app would get. A file that doesn't decode gives a null image, and a picture
        // without a description gives "(none)", which keeps the two failures apart.
        const std::string png = sharedFile(PhotoShareHelper::kImageFileName);
        const auto decoded = decodePng(png);
        if (!decoded)
            return {};
        return { decoded->image, decoded->description.value_or("(none)") };
    }
    static int transparentPixels(const QImage& image)
    {
        // One known format for any input: a picture without an alpha channel becomes fully opaque
        // here and counts as 0. Partly transparent pixels count too, since anything below 255 is
        // taken.
        const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
        int n = 0;
        for (int y = 0; y < argb.height(); ++y)
            for (int x = 0; x < argb.width(); ++x)
                n += qAlpha(argb.pixel(x, y)) < 255;
        return n;
    }

    // Owns the view that host.view points to without owning it.
    std::unique_ptr<EngineRig> rig;
};

void makeRosette(EngineRig& rig, bool mirrors, int n)
{
    // The rosette fields are filled in before setGroup switches to the rosette, and the stroke
    // comes last so that it is drawn with the new symmetry. Mirrors with n = 6 show up in the
    // exports as D6;0.
    SymmetryEngine& sym = rig.sym();
    sym.rosetteMode = true;
    sym.rosetteN = n;
    sym.rosetteMir = mirrors;
    sym.group = kGroupNone;
    sym.setGroup(kGroupRosette);
    rig.stroke({ { 20, 20 }, { 60, 40 } });
}

} // namespace

TEST_P(EngineExport, TransparentExportsAreNeverEmptyAndFallBackToOpaqueOnOpenGLES)
{
    defaults.setBool("transparentBack", true);
    const bool gles = GetParam() == EngineKind::Legacy;
    for (const bool tile : { false, true }) {
        SCOPED_TRACE(tile ? "tile" : "picture");
        std::error_code ec;
        // Removes the file of the pass before, so the picture checked below must have been written
        // by this pass. With the error code argument a file that isn't there yet doesn't throw.
        std::filesystem::remove(documents.file(PhotoShareHelper::kImageFileName), ec);
        ASSERT_TRUE(tile ? commands.postTileToOther() : commands.postToOther());
        const auto [image, description] = offeredPicture();
        ASSERT_FALSE(image.isNull()) << "the offered file is a picture";
        EXPECT_EQ(description, "P4m;0");
        ASSERT_TRUE(share.controller());
        EXPECT_EQ(share.controller()->path(), documents.file(PhotoShareHelper::kImageFileName));
        // The transparentBack setting is the same for both engines, but the result differs: the
        // Legacy engine must give a picture without a single transparent pixel, while the Metal
        // one must keep at least one.
        if (gles)
            EXPECT_EQ(transparentPixels(image), 0) << "the opaque grab was shared";
        else
            EXPECT_GT(transparentPixels(image), 0) << "the transparent grab was shared";
    }
    // Opaque exports carry no transparency on either engine.
    defaults.setBool("transparentBack", false);
    ASSERT_TRUE(commands.postTileToOther());
    EXPECT_EQ(transparentPixels(offeredPicture().first), 0);
}

TEST_P(EngineExport, ViewModesChooseTheImage)
{
    // In the egg view the picture command returns false and asks the host for its panel once
    // instead. The missing controller shows that nothing was offered on the way.
    host.egg = true;
    EXPECT_FALSE(commands.postToOther());
    EXPECT_EQ(host.eggPanels, 1);
    EXPECT_FALSE(share.controller()) << "the egg panel writes nothing";
    // The tile is taken in the egg view all the same.
    EXPECT_TRUE(commands.postTileToOther());
    host.egg = false;

    // A rosette shares its tile as the picture, named by the rosette.
    makeRosette(*rig, true, 6);
    ASSERT_TRUE(commands.postToOther());
    // Grabs the tile straight from the view for comparison. Equal sizes show that the picture
    // command took the tile and not the whole canvas.
    const auto tile = rig->view->glToUIImageTile();
    ASSERT_TRUE(tile.ok());
    EXPECT_EQ(offeredPicture().first.size(), QSize(tile.image.width, tile.image.height));
    EXPECT_EQ(offeredPicture().second, "D6;0");

    // During a stroke nothing happens.
    rig->view->properties().inStroke = true;
    // The rosette export above left a file behind. It has to go first, or the check that no file
    // exists would fail even though the four commands did nothing.
    std::error_code ec;
    std::filesystem::remove(documents.file(PhotoShareHelper::kImageFileName), ec);
    commands.takePicture3Share();
    commands.takeTile3Share();
    EXPECT_FALSE(commands.takePictureExportDataAirDrop());
    EXPECT_FALSE(commands.takePicture4Morvane());
    EXPECT_FALSE(AtomicFile::exists(documents.file(PhotoShareHelper::kImageFileName)));
    // Still zero after the direct postToOther and postTileToOther calls above as well, so those
    // two don't report an event themselves.
    EXPECT_EQ(host.events, 0);
    EXPECT_TRUE(suite->stringForKey(CompanionHandoff::kTypeKey).empty());
}

// A phone has no place for the tablet's anchor: the options rise from the
// bottom of its screen, every entry on it.
TEST_P(EngineExport, OnAPhoneTheOptionsRiseWithinTheScreen)
{
    // Both the missing anchor and the small root view must be set before the command runs, because
    // it asks the host for them while it offers the picture.
    host.phone = true;
    host.root = std::make_shared<View>(Rect { 0, 0, 320, 667 });
    host.root->setBackgroundColor(Color::black());
    ASSERT_TRUE(commands.postToOther());
    // Moves the virtual clock on so that the options have finished rising before their positions
    // are measured.
    advance(1.0);
    ASSERT_TRUE(share.controller() && share.controller()->isMenuShown());
    std::vector<Rect> entries;
    // Held in a std::function because the lambda has to call itself for the subviews. Each visible
    // button's bounds are converted to the root's coordinates, so buttons at different depths can
    // be compared with the same 320 by 667 screen.
    std::function<void(View&)> walk = [&](View& v) {
        if (dynamic_cast<Button*>(&v) && !v.isHidden())
            entries.push_back(v.convertRect(v.bounds(), host.root.get()));
        for (const auto& sub : v.subviews())
            walk(*sub);
    };
    walk(*host.root);
    ASSERT_GE(entries.size(), 3u) << "the options and Cancel";
    // Ends up as the bottom edge of the lowest entry. It must lie below 600 on the 667 high
    // screen, which a menu placed in the middle would not reach.
    double lowest = 0;
    for (const Rect& r : entries) {
        EXPECT_TRUE(r.minX() >= 0 && r.minY() >= 0 && r.maxX() <= 320 && r.maxY() <= 667)
            << "an entry at " << r.minX() << "," << r.minY() << " " << r.width() << "x" << r.height();
        lowest = std::max(lowest, r.maxY());
    }
    EXPECT_GT(lowest, 600) << "at the bottom";
    // Two samples on the centre line, x = 160 of 320: one 10 above the lowest entry's bottom edge,
    // which must be light, and one near the top at y = 40, which must still show the dark
    // background.
    const QImage shot = renderToImage(*host.root);
    // The light sheet under the middle of the bottom, on the black screen.
    EXPECT_GT(qGray(shot.pixel(160, int(lowest) - 10)), 180);
    EXPECT_LT(qGray(shot.pixel(160, 40)), 100);
    // The screenshots go beside the bundle folder. The engine's name is part of the file name, so
    // the second engine's run doesn't overwrite the picture of the first.
    const auto folder = std::filesystem::path(RODOZIDI_TEST_BUNDLE).parent_path() / "screenshots" / "export";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(shot.save(QString::fromStdString((folder / ("phone-options-" + engineName({ GetParam(), 0 }) + ".png")).string())));
}

// Covers every TEST_P of EngineExport in this file, also the one below this line, because
// GoogleTest expands the parameters when it starts up and not at this point. The last argument
// makes the engine's name part of each test's name.
INSTANTIATE_TEST_SUITE_P(Engines, EngineExport, ::testing::Values(EngineKind::Metal, EngineKind::Legacy), engineName);

TEST_F(ExportFixture, SharingRecordsWhatIsOffered)
{
    auto sharing = std::make_shared<RecordingFileSharing>();
    FileSharing::install(sharing);
    QImage picture(4, 4, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    // The second flag shifts the anchor by 40. With the first flag false it moves left, from 835
    // to 795 at y = 700; with the first flag true it moves up, from 960 to 920 at x = 356. Width
    // and height stay 0, so the anchor is a point.
    const Rect anchor = exportPosition(false, true);
    EXPECT_EQ(anchor, Rect(795, 700, 0, 0));
    EXPECT_EQ(exportPosition(true, false), Rect(356, 960, 0, 0));
    EXPECT_EQ(exportPosition(false, false), Rect(835, 700, 0, 0));
    EXPECT_EQ(exportPosition(true, true), Rect(356, 920, 0, 0));

    // A caption string is passed here, and std::nullopt in the second call. It is the presence of
    // the caption that brings the annotation, and its text is the fixed hashtag.
    ASSERT_TRUE(share.postDataImage(addMetaDataFull(picture, "P1;0"), std::string(""), nullptr, {}, anchor));
    auto first = share.controller();
    EXPECT_EQ(first->typeIdentifier, "public.image");
    ASSERT_TRUE(first->annotation);
    EXPECT_EQ(*first->annotation, (std::map<std::string, std::string> { { "InstagramCaption", "#rodozidi" } }));
    // The second picture has another colour because both go to the same path: reading blue back
    // proves that the file was replaced, which comparing the paths alone could not show.
    picture.fill(Qt::blue);
    ASSERT_TRUE(share.postDataImage(addMetaDataFull(picture, "P1;0"), std::nullopt, host.root.get(), {}, anchor));
    auto second = share.controller();
    EXPECT_NE(first, second);
    EXPECT_EQ(second->path(), first->path()) << "the same file name every time";
    EXPECT_FALSE(second->annotation) << "no caption, no annotation";
    EXPECT_TRUE(second->isMenuShown());
    EXPECT_EQ(decodePng(sharedFile("rodozidi.png"))->image.pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_TRUE(second->perform(ShareOption::CopyToClipboard));
    // Exactly one request: offering three things records nothing by itself, only performing an
    // option does. The size is asserted first because the next line reads element 0.
    ASSERT_EQ(sharing->requests.size(), 1u);
    EXPECT_EQ(sharing->requests[0], (RecordingFileSharing::Request { "copy", second->path(), "public.image" }));

    ASSERT_TRUE(share.postFile("Wendelo|a|b|c", "Wendelo_1.qila", nullptr, {}, anchor));
    EXPECT_EQ(share.controller()->typeIdentifier, "public.qilapng");
    EXPECT_FALSE(share.controller()->annotation);

    // Nothing empty, nothing outside the documents folder, no failed file is offered.
    auto last = share.controller();
    EXPECT_FALSE(share.postDataImage("", std::string("made with #rodozidi"), nullptr, {}, anchor));
    EXPECT_FALSE(share.postFile("x", "../escape.qila", nullptr, {}, anchor));
    // The folder doesn't exist, so this helper's write fails. It must then have no controller, as
    // an offer would point at a file that was never written.
    PhotoShareHelper nowhere(documents.file("no/such/folder"));
    EXPECT_FALSE(nowhere.postFile("x", "a.qila", nullptr, {}, anchor));
    EXPECT_FALSE(nowhere.controller());
    // The refused calls leave the earlier offer in place, neither replacing it nor clearing it.
    EXPECT_EQ(share.controller(), last);
    FileSharing::install(nullptr);
}

TEST_F(ExportFixture, TheExchangeFileCarriesTheRewrittenDrawing)
{
    const std::string journal = documents.file(DocumentJournal::kStrokeFile);
    std::vector<StrokeRecord> three { documentSampleStroke(3), documentSampleStroke(4), documentSampleStroke(2) };
    // On disk: a journal with an undone stroke; the rewrite leaves the three on the canvas.
    ASSERT_TRUE(AtomicFile::write(journal, DocumentWriter::strokeText(three) + "Stroke!3\nstrokeData!"
                                              + DocumentWriter::strokeFields(three[0]) + "\nUndo!\n"));
    // Plays the part of the document's full write, which the command has to trigger before it
    // reads the journal. If it read first, the repeated stroke and its Undo! line would end up in
    // the exchange file.
    host.paint.onWriteFullData = [&] { ASSERT_TRUE(AtomicFile::write(journal, DocumentWriter::strokeText(three))); };
    const std::string group = goldenText("group_plane.txt");
    ASSERT_TRUE(AtomicFile::write(documents.file(DocumentJournal::kGroupFile), group));
    QImage thumbnail(300, 200, QImage::Format_ARGB32);
    thumbnail.fill(QColor(20, 120, 220));
    // One odd pixel in the corner, so a picture that comes back mirrored or turned no longer
    // equals the original.
    thumbnail.setPixelColor(0, 0, Qt::red);
    ASSERT_TRUE(thumbnail.save(QString::fromStdString(documents.file(DocumentJournal::kThumbnailFile)), "PNG"));

    ASSERT_TRUE(commands.takePictureExportDataAirDrop());
    // One full write for one export: none would send the old journal, and a second would be wasted
    // work.
    EXPECT_EQ(host.paint.fullWrites, 1);
    const std::string sent = sharedFile("rodozidi_1700000000.qila");
    EXPECT_EQ(share.controller()->typeIdentifier, "public.qilapng");

    std::vector<std::string> fields;
    // Splits at each bar and keeps empty fields, so three bars give four fields. It relies on the
    // stroke text, the group text and the encoded thumbnail having no bar of their own.
    for (std::size_t start = 0;;) {
        const auto bar = sent.find('|', start);
        fields.push_back(sent.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    // Fatal on purpose, since the checks below index up to fields[3].
    ASSERT_EQ(fields.size(), 4u);
    EXPECT_EQ(fields[0], "Wendelo");
    EXPECT_EQ(fields[1], DocumentWriter::strokeText(three));
    EXPECT_EQ(sent.find("Undo!"), std::string::npos);
    EXPECT_EQ(fields[2], group);
    // 64-character lines joined by CR LF, the last one shorter.
    std::vector<std::string> lines;
    // The same splitting for a separator of two characters, hence the step of 2.
    for (std::size_t start = 0;;) {
        const auto br = fields[3].find("\r\n", start);
        lines.push_back(fields[3].substr(start, br == std::string::npos ? std::string::npos : br - start));
        if (br == std::string::npos)
            break;
        start = br + 2;
    }
    ASSERT_GT(lines.size(), 1u);
    // Stops before the last line, which may hold less than the full length. The condition is
    // written i + 1 < size rather than i < size - 1 so that it can't wrap round for an empty list.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        ASSERT_EQ(lines[i].size(), Base64::kLineLength) << "line " << i;
    EXPECT_LE(lines.back().size(), Base64::kLineLength);
    // Decoded through the application's own reader. The format is converted before comparing
    // because a decoded PNG needn't come back in the format it was saved from.
    const QImage back = stringToUIImage(fields[3]);
    ASSERT_EQ(back.size(), thumbnail.size());
    EXPECT_EQ(back.convertToFormat(QImage::Format_ARGB32), thumbnail);

    // Another installation takes it into its gallery.
    ReceiveEnv other;
    // The round trip through a second, separate environment: the strokes it stores must match the
    // sent field character for character.
    const ReceiveReport report = other.receiver.receiveFile(documents.file("rodozidi_1700000000.qila"));
    ASSERT_EQ(report.outcome, ReceiveOutcome::Offered) << report.detail;
    EXPECT_EQ(other.store.slotTexts(0).strokes, fields[1]);
}

TEST_F(ExportFixture, AMissingThumbnailGivesAnEmptyField)
{
    ASSERT_TRUE(AtomicFile::write(documents.file(DocumentJournal::kStrokeFile), "WendeloData:\n"));
    ASSERT_TRUE(AtomicFile::write(documents.file(DocumentJournal::kGroupFile), "Group!3\n"));
    EXPECT_EQ(exchangeTextOfFolder(documents.path()), "Wendelo|WendeloData:\n|Group!3\n|");
    // A thumbnail file that is there but isn't a picture counts like a missing one. The text still
    // ends with its third bar, so a reader finds four fields in either case.
    ASSERT_TRUE(AtomicFile::write(documents.file(DocumentJournal::kThumbnailFile), "not a picture"));
    EXPECT_EQ(exchangeTextOfFolder(documents.path()), "Wendelo|WendeloData:\n|Group!3\n|");
    // Even without any files the tag and the three bars are written, and each field is just empty.
    EXPECT_EQ(exchangeTextOfFolder(documents.file("none")), "Wendelo|||");
    EXPECT_EQ(exchangeFileName(1700000000), "rodozidi_1700000000.qila");
}

TEST_F(ExportFixture, TheCompanionFindsTheTileAndItsTypeThenOpensOneSecondLater)
{
    // Makes the fake opener report the companion's scheme as installed, which selects the direct
    // hand-off. Without it the web page is opened, as in the second half.
    opener->installedSchemes.insert("WendeloMorvane");
    QImage tile(1000, 400, QImage::Format_ARGB32);
    tile.fill(QColor(250, 10, 10));
    struct Case {
        bool iPadPro;
        int width;
    };
    // The tile is 1000 by 400. The normal case shrinks it to 500 by 200; the iPadPro case widens
    // it to 1024, and 1024 * 0.4 = 409.6 rounds to a height of 410.
    for (const Case c : { Case { false, 500 }, Case { true, 1024 } }) {
        opener->opened.clear();
        ASSERT_TRUE(companion.handOff(tile, "D6;0", { c.iPadPro, false, 1.0 }));
        EXPECT_EQ(suite->stringForKey("type"), "D6;0");
        const std::string jpeg = suite->dataForKey("tileimage");
        QImage handed;
        ASSERT_TRUE(handed.loadFromData(reinterpret_cast<const uchar*>(jpeg.data()), static_cast<int>(jpeg.size()), "JPEG"));
        EXPECT_EQ(handed.width(), c.width);
        EXPECT_EQ(handed.height(), std::lround(c.width * 0.4)) << "the proportion is kept";
        EXPECT_TRUE(opener->opened.empty()) << "not before one second";
        // Just past the one second delay. The type and the image were already checked before this,
        // so the companion finds both when it is opened.
        advance(1.01);
        EXPECT_EQ(opener->opened, std::vector<std::string> { "WendeloMorvane://?image=a&typ=a" });
    }
    EXPECT_NE(std::find(opener->asked.begin(), opener->asked.end(), "WendeloMorvane://"), opener->asked.end());

    // Not installed: the keys are written all the same, then the web page opens.
    opener->installedSchemes.erase("WendeloMorvane");
    opener->opened.clear();
    suite->removeKey("type");
    ASSERT_TRUE(companion.handOff(tile, "Cmm;2", { false, true, 2.0 }));
    EXPECT_EQ(suite->stringForKey("type"), "Cmm;2");
    EXPECT_EQ(opener->opened, std::vector<std::string> { links.addresses().morvanePhone });
    // In this branch the page was opened at once, before any time passed. Two more seconds show
    // that no delayed opening of the companion follows it.
    advance(2);
    EXPECT_EQ(opener->opened.size(), 1u);
}

TEST_P(EngineExport, TheCompanionTypeFollowsRosetteAndDesignMode)
{
    opener->installedSchemes.insert("WendeloMorvane");
    makeRosette(*rig, true, 6);
    ASSERT_TRUE(commands.takePicture4Morvane());
    EXPECT_EQ(suite->stringForKey("type"), "D6;0");
    EXPECT_FALSE(suite->dataForKey("tileimage").empty());
    EXPECT_EQ(host.events, 1);
    // The rosette is still active, but with design on the type comes from the symmetry's who
    // field: D6;0 becomes P4g;0.
    defaults.setBool("design", true);
    rig->sym().who = "P4g";
    ASSERT_TRUE(commands.takePicture4Morvane());
    EXPECT_EQ(suite->stringForKey("type"), "P4g;0");
}

TEST(OutsideLinks, AddressesComeFromTheConfigurationFile)
{
    // This test has no fixture, so it chooses the bundle itself and catches the log before the
    // addresses are read.
    LogCapture log;
    Paths::setBundleFolder(RODOZIDI_TEST_BUNDLE);
    Bundle::reset();
    const OutsideAddresses a = OutsideAddresses::fromBundle();
    EXPECT_EQ(log.count("has no address"), 0) << "every address is configured";
    EXPECT_EQ(a.companionProbe, "WendeloMorvane://");

    RecordingUrlOpener opener;
    MemoryUserDefaults store;
    RatingPrompt rating(store, opener, "1.0");
    RatingPromptSettings settings;
    settings.reviewURL = "https://store.example.org/review";
    rating.configure(settings);
    OutsideLinks links(a, opener, &rating);
    // Only "de" selects the German pair of addresses. Another language, or none at all, gets the
    // general pair, and the phone flag then picks within the pair.
    struct Case {
        const char* language;
        bool phone;
        std::string expected;
    };
    for (const Case& c : { Case { "de", true, a.morvaneDePhone }, Case { "de", false, a.morvaneDe },
                           Case { "en", true, a.morvanePhone }, Case { "", false, a.morvane } }) {
        opener.opened.clear();
        links.gotoMorvane(c.language, c.phone);
        EXPECT_EQ(opener.opened, std::vector<std::string> { c.expected }) << c.language << c.phone;
    }
    // If two addresses were equal, the loop above could pass with the wrong one opened; a set of
    // four rules that out.
    const std::set<std::string> four { a.morvane, a.morvanePhone, a.morvaneDe, a.morvaneDePhone };
    EXPECT_EQ(four.size(), 4u);

    opener.opened.clear();
    links.gotoWeb();
    links.gotoWebQWE();
    links.gotoWebZorbit();
    links.gotoZRQ();
    links.gotoWebInsta();
    EXPECT_EQ(opener.opened, (std::vector<std::string> { a.web, a.webQWE, a.webZorbit, a.zrq, a.insta }));
    links.gotoWebAppStore();
    // The store link goes through the rating prompt, so following it also marks this version as
    // rated, and the address is the configured reviewURL.
    EXPECT_TRUE(rating.ratedThisVersion());
    EXPECT_EQ(opener.opened.back(), "https://store.example.org/review");

    // A configuration without an address opens nothing and says so.
    OutsideLinks empty(OutsideAddresses {}, opener);
    opener.opened.clear();
    empty.gotoWeb();
    EXPECT_TRUE(opener.opened.empty());
    EXPECT_EQ(log.count("No address configured"), 1);
}
