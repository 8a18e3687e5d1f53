// Helpers of the gallery tests: a paint view with its document store (the
// replay tests' rig), a slot store in the same folder, the gallery over the
// rig's root view, a host that records, and slots made to measure.
#pragma once

#include "paint/document/AtomicFile.h"
#include "paint/document/SlotStore.h"
#include "paint/gallery/GalleryController.h"
#include "paint/gallery/GalleryHost.h"
#include "paint/gallery/SlotButton.h"
#include "paint/replay/ReplayTestKit.h"
#include "platform/Button.h"
#include "platform/ScrollView.h"
#include "platform/ViewRenderer.h"

#include <QPainter>

#include <filesystem>
#include <string>

namespace rodozidi::test {

class RecordingGalleryHost : public GalleryHost {
public:
    std::shared_ptr<View> pen { View::make<View>(Rect { 0, 0, 100, 100 }) };
    bool portrait { false };
    bool sphere { false };
    int sphereTurnedOff { 0 };
    int significantEvents { 0 };
    int menusDismissed { 0 };

    std::shared_ptr<View> penStatePanel() override { return pen; }
    bool isPortrait() const override { return portrait; }
    bool sphereActive() const override { return sphere; }
    void weakTurnOffSphere() override
    {
        ++sphereTurnedOff;
        sphere = false;
    }
    void significantEvent() override { ++significantEvents; }
    void dismissMenus() override { ++menusDismissed; }
};

// A thumbnail that tells slots apart: a colour, a lighter disc and a band.
inline QImage slotPicture(int index, QSize size = { 600, 450 })
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    const QColor base = QColor::fromHsv((index * 47) % 360, 200, 200);
    image.fill(base);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(base.lighter(150));
    p.drawEllipse(QPointF(size.width() * 0.7, size.height() * 0.45), size.height() * 0.3, size.height() * 0.3);
    p.setBrush(base.darker(160));
    p.drawRect(QRectF(0, size.height() * 0.8, size.width(), size.height() * 0.2));
    return image;
}

// The stroke text of a small drawing whose first stroke starts at y.
inline std::string slotStrokes(double y, int strokes = 1)
{
    std::vector<StrokeRecord> list;
    for (int i = 0; i < strokes; ++i)
        list.push_back(replayStroke(5, 0, 1, { 20, y + 20 * i }));
    return DocumentWriter::strokeText(list);
}

inline std::string slotGroup(int group) { return "StorageVersion!4\nGroup!" + std::to_string(group) + "\n"; }

inline std::filesystem::path galleryScreenshots()
{
    const auto dir = std::filesystem::path(RODOZIDI_TEST_BUNDLE).parent_path() / "screenshots" / "gallery";
    std::filesystem::create_directories(dir);
    return dir;
}

class GalleryTest : public VirtualTimeTest {
protected:
    explicit GalleryTest(bool recording = true)
        : rigPtr(std::make_unique<StoreRig>(ReplayEngine::Metal, recording))
        , rig(*rigPtr)
    {
    }
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        slots = std::make_unique<SlotStore>(*rig.defaults, rig.folder.path());
        gallery = std::make_unique<GalleryController>(rig.parent, *rig.store, *slots, &host, options);
    }
    void TearDown() override
    {
        // Animations still running hold their views until they end.
        advance(5);
        gallery.reset();
        rig.settle();
        VirtualTimeTest::TearDown();
    }
    // Slots 0 to n-1, each with its own picture, group and first stroke.
    void makeSlots(int n)
    {
        for (int i = 0; i < n; ++i)
            ASSERT_EQ(slots->storeDataGroup(slotGroup(i % 17), slotStrokes(30 + i), slotPicture(i)), i);
    }
    // The clock runs on, and the thumbnails decoded meanwhile are shown (the
    // decoder's worker runs on wall time).
    void advance(double seconds)
    {
        VirtualTimeTest::advance(seconds);
        if (gallery)
            gallery->finishThumbnails();
    }
    void open()
    {
        gallery->takePicture6();
        advance(GalleryController::kFade + 0.05);
    }
    template<class B>
    static void tap(const std::shared_ptr<B>& button) { button->sendActionsForControlEvents(ControlEvent::TouchUpInside); }
    static Point placeOf(const View& view) { return { view.transform().tx, view.transform().ty }; }
    static Point shownPlaceOf(const View& view)
    {
        const AffineTransform t = view.presentedTransform();
        return { t.tx, t.ty };
    }
    std::string slotText(int n) const { return AtomicFile::read(slots->strokePath(n)).value_or("(missing)"); }
    QImage shoot(const char* name)
    {
        const QImage image = renderToImage(*rig.parent);
        EXPECT_TRUE(image.save(QString::fromStdString((galleryScreenshots() / name).string())));
        return image;
    }

    std::unique_ptr<StoreRig> rigPtr;
    StoreRig& rig;
    RecordingGalleryHost host;
    GalleryOptions options;
    std::unique_ptr<SlotStore> slots;
    std::unique_ptr<GalleryController> gallery;
};

} // namespace rodozidi::test
