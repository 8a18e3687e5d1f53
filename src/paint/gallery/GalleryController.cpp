/*
 * Runs the gallery panel: it lays out one button per stored slot and lets the user save, load,
 * delete and receive drawings. Opening builds the panel, fits it to the screen's orientation and
 * asks a queue for the thumbnails near the visible part, a request renewed on scrolling and after
 * changes to the slots. A button's index in the list is its slot number in the store, so each
 * action first checks that the two still agree and rebuilds the buttons if not. Callbacks that may
 * come late hold a weak handle to the gallery and do nothing once it is gone.
 */
#include "paint/gallery/GalleryController.h"

#include "paint/document/SlotStore.h"
#include "paint/document/ThumbnailCodec.h"
#include "paint/gallery/GalleryHost.h"
#include "paint/gallery/GalleryWidgets.h"
#include "paint/gallery/ImportCard.h"
#include "paint/gallery/SlotButton.h"
#include "paint/gallery/SlotCheck.h"
#include "paint/gallery/ThumbnailQueue.h"
#include "paint/render/PaintViewEngine.h"
#include "paint/replay/PaintDocumentStore.h"
#include "paint/replay/RecoveryOffer.h"
#include "platform/AlertController.h"
#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/LocalizedStrings.h"
#include "platform/ScrollView.h"
#include "platform/TextView.h"
#include "platform/core/Log.h"

#include <algorithm>

namespace rodozidi {

// The panel's fixed places; the grid and the content size come from SlotGrid.
struct GalleryController::Layout {
    bool phone;
    Rect scroller;
    Rect topMask, bottomMask;
    Rect close, save, deleteMode;
    // Keys for localized(), not the captions themselves.
    const char* saveTitle;
    const char* deleteTitle;
};

namespace {

constexpr Color kPanelColor { 0, 0, 0.05f, 1 };
constexpr Color kTitleColor { 0.9f, 0.6f, 0.2f, 1 };
constexpr Rect kTabletPanel { 0, 0, 1024, 768 };
constexpr Rect kTabletScroller { 10, 90, 1004, 580 };
constexpr Rect kTabletPortraitScroller { 10, 90, 748, 830 };
// A row above and below the visible part is read ahead.
constexpr double kReadAhead = 1;
// Pictures further than this many rows from the visible part are let go:
// what the gallery holds is bounded by what it shows, however long it is.
constexpr double kKeepRows = 3;

// Slots are placed by their transform, not their frame; loadVisibleThumbnails() reads the same
// translation back to learn where a button stands.
AffineTransform at(Point p) { return AffineTransform::makeTranslation(p.x, p.y); }

} // namespace

// The visible part of the grid changes: read the thumbnails that come into view.
class GalleryController::ScrollWatcher final : public ScrollViewDelegate {
public:
    explicit ScrollWatcher(GalleryController& gallery) : m_gallery(gallery) {}
    void scrollViewDidScroll(ScrollView&) override { m_gallery.loadVisibleThumbnails(); }

private:
    GalleryController& m_gallery;
};

// What Save needs of the paint view: its stroke count and the rewrite of
// the current journal and thumbnail.
class GalleryController::SavePaint final : public SlotStorePaint {
public:
    explicit SavePaint(PaintDocumentStore& store) : m_store(store) {}
    int numbStrokes() override { return m_store.strokeCount(); }
    void writeFullData() override { m_store.journal().writeFullData(); }

private:
    PaintDocumentStore& m_store;
};

// m_alive holds a pointer to this gallery, and late callbacks keep only a weak reference to it.
// Once the gallery is destroyed their lock() fails, so they never follow a dangling pointer. No
// view is made here; saveLoad() does that.
GalleryController::GalleryController(std::shared_ptr<View> root, PaintDocumentStore& store, SlotStore& slots,
                                     GalleryHost* host, GalleryOptions options)
    : m_root(std::move(root))
    , m_store(store)
    , m_slots(slots)
    , m_host(host)
    , m_options(options)
    , m_watcher(std::make_shared<ScrollWatcher>(*this))
    , m_alive(std::make_shared<GalleryController*>(this))
{
}

GalleryController::~GalleryController()
{
    // The queue goes first: m_alive still points here while this body runs, so a thumbnail
    // delivered now would still be shown on the gallery's buttons.
    m_thumbnails.reset();
    if (m_panel)
        m_panel->removeFromSuperview();
}

const GalleryController::Layout& GalleryController::layout() const
{
    // The bottom mask ends where the scroller does. On the tablet that is 640 + 30 = 90 + 580 =
    // 670, and on the longer phone 600 + 20 = 620. A change to a scroller's height has to move its
    // mask as well.
    static const Layout kTablet { false, kTabletScroller, { 10, 90, 1004, 30 }, { 10, 640, 1004, 30 },
        { 950, 10, 60, 60 }, { 804, 700, 180, 60 }, { 40, 700, 180, 60 }, "SaveLoad1", "SaveLoad2" };
    static const Layout kPhone { true, { 0, 0, 320, 520 }, { 0, 0, 320, 20 }, { 0, 500, 320, 20 },
        { 280, 0, 40, 40 }, { 160, 520, 150, 50 }, { 10, 520, 150, 50 }, "SaveLoad1iP", "SaveLoad2iP" };
    static const Layout kPhoneX { true, { 0, 0, 320, 620 }, { 0, 0, 320, 20 }, { 0, 600, 320, 20 },
        { 280, 0, 40, 40 }, { 160, 610, 150, 50 }, { 10, 610, 150, 50 }, "SaveLoad1iP", "SaveLoad2iP" };
    if (!m_options.phone)
        return kTablet;
    return m_options.iPhoneX ? kPhoneX : kPhone;
}

SlotGrid GalleryController::grid() const
{
    // The result depends on m_portrait, the orientation the panel was last laid out for, while the
    // host's orientation is read afresh. So m_portrait must be set before anything here is used to
    // place slots or size the content.
    SlotGrid g;
    if (m_options.phone) {
        g.layout = GalleryLayout::Phone;
        return g;
    }
    g.layout = m_portrait ? GalleryLayout::TabletPortrait : GalleryLayout::TabletLandscape;
    g.screenPortrait = m_host && m_host->isPortrait();
    g.shortScreen = m_options.zoll11 || m_options.iPadNewAir;
    return g;
}

// Also false once unregisterSaveLoad() has let the button go.
bool GalleryController::deleteMode() const { return m_deleteMode && m_deleteMode->isSelected(); }

std::shared_ptr<AlertController> GalleryController::damagedMessage() const
{
    auto alert = m_damaged.lock();
    return alert && alert->isPresented() ? alert : nullptr;
}

void GalleryController::showProblem(const char* head, const char* text)
{
    // One such message at a time: taps on more slots add none.
    if (damagedMessage())
        return;
    auto alert = AlertController::create(localized(head), localized(text), AlertStyle::Alert);
    alert->addAction({ localized("GalleryDamagedOK"), AlertActionStyle::Default, {} });
    alert->present(*m_root, true);
    m_damaged = alert;
}

// ---------------------------------------------------------------- opening and closing

void GalleryController::takePicture6()
{
    // The gallery does not open in the middle of a stroke.
    if (m_store.engine().properties().inStroke)
        return;
    if (m_host)
        m_host->significantEvent();
    // An offer still on screen is declined: the gallery replaces the drawing it offers.
    if (m_store.recoveryOffer().isOpen())
        m_store.dontRecover();
    if (m_host)
        m_host->dismissMenus();
    saveLoad();
}

void GalleryController::saveLoad()
{
    // m_open turns false as soon as the close button is used, so the gallery can be opened again
    // while the old panel is still fading out; fadeOut() allows for that.
    if (m_open || !m_root)
        return;
    // build() uses the landscape places; adaptSaveLoad() below moves them if the screen is
    // upright, and takes this value as the orientation it starts from.
    m_portrait = false;
    m_open = true;
    m_loading = false;
    std::weak_ptr<GalleryController*> alive = m_alive;
    m_thumbnailOrder.clear();
    m_lastTop = 0;
    // The queue must exist before the first call of loadVisibleThumbnails(), which returns at once
    // without it. The size function captures only the phone flag, by value, and so does not depend
    // on the gallery's lifetime.
    m_thumbnails = std::make_unique<ThumbnailQueue>(
        m_slots, [phone = m_options.phone](QSize picture) { return SlotButton::decodeSize(picture, phone); },
        [alive](int slot, QImage picture) {
            if (auto self = alive.lock())
                (*self)->thumbnailArrived(slot, picture);
        });
    build();
    m_root->addSubview(m_panel);
    adaptSaveLoad();
    // On a phone adaptSaveLoad() returns early, so this call is what starts the thumbnails there.
    // On a tablet it repeats a pass just made, which keeps the slots already asked for in their
    // order.
    loadVisibleThumbnails();
    auto panel = m_panel;
    auto pen = m_host ? m_host->penStatePanel() : nullptr;
    animate(kFade, [panel, pen] {
        panel->setAlpha(1);
        if (pen)
            pen->setAlpha(0);
    });
}

void GalleryController::build()
{
    const Layout& l = layout();
    m_panel = View::make<View>(l.phone ? m_root->bounds() : kTabletPanel);
    m_panel->setBackgroundColor(kPanelColor);
    if (!l.phone) {
        m_panel->setBorderWidth(3);
        m_panel->setBorderColor(Color::grey(0.6f));
        m_panel->setCornerRadius(15);
    }
    m_panel->setAlpha(0);

    // The scroller goes in before the title and buttons, so that they lie above it. On the longer
    // phone they do overlap: the lower buttons start at 610 and the scroller ends at 620.
    initSlots(l);
    {
        // The phone's title is smaller, left of the close button, above
        // where the first row of slots starts; over the scroller's top.
        auto title = View::make<TextView>(l.phone ? Rect { 10, 0, 260, 48 } : Rect { 30, 30, 650, 60 });
        title->setText(localized("SaveLoadHead"));
        title->setTextColor(kTitleColor);
        title->setFont(Font::named("Futura", l.phone ? 24 : 38));
        title->setBackgroundColor(Color::clear());
        // Touches on the title go through to the scroller, part of which it covers on a phone.
        title->userInteractionEnabled = false;
        m_panel->addSubview(title);
    }

    m_close = GalleryWidgets::imageButton("CrossX.png", l.close, m_panel.get());
    connect(*m_close, &GalleryController::returnFromSaveload);
    m_save = GalleryWidgets::captionButton(localized(l.saveTitle), l.save, m_panel.get());
    connect(*m_save, &GalleryController::saveTapped);
    m_deleteMode = GalleryWidgets::captionButton(localized(l.deleteTitle), l.deleteMode, m_panel.get());
    connect(*m_deleteMode, &GalleryController::createDeleteButtons);
}

void GalleryController::connect(Button& button, void (GalleryController::*action)(Button*))
{
    std::weak_ptr<GalleryController*> alive = m_alive;
    button.addAction(
        [alive, action](Control& sender) {
            // The cast gives null for a sender that is not a Button, which is why the actions that
            // use their sender test it first.
            if (auto self = alive.lock())
                ((*self)->*action)(dynamic_cast<Button*>(&sender));
        },
        ControlEvent::TouchUpInside);
}

void GalleryController::initSlots(const Layout& l)
{
    m_scroller = View::make<ScrollView>(l.scroller);
    m_scroller->setBackgroundColor(Color::black());
    m_scroller->setDelegate(m_watcher);
    m_slotArea = View::make<View>(Rect { 0, 10, l.scroller.width(), 0 });
    m_scroller->addSubview(m_slotArea);
    m_panel->addSubview(m_scroller);
    // Slot numbers grow with age reversed on screen: the newest slot stands first. With 5 slots,
    // slot 4 takes place 0 and slot 0 takes place 4.
    const int count = m_slots.count();
    setContentSize(count);
    m_buttons.clear();
    m_deleteButtons.clear();
    for (int n = 0; n < count; ++n)
        m_buttons.push_back(createSlotButton(n, SlotGrid::position(n, count)));
    m_topMask = View::make<ImageView>(l.topMask);
    m_topMask->setImage(Image::named("AlphaMaskT.png"));
    m_bottomMask = View::make<ImageView>(l.bottomMask);
    m_bottomMask->setImage(Image::named("AlphaMaskB.png"));
    // The masks belong to the panel, not the scroller, so they stay still while the slots move
    // beneath them.
    m_panel->addSubview(m_topMask);
    m_panel->addSubview(m_bottomMask);
    if (l.phone)
        logDebug("NUMBER OF SLOTS: %i", count);
}

// The caller must store the button in m_buttons at the index given as slot; load() refuses a
// button it does not find there.
std::shared_ptr<SlotButton> GalleryController::createSlotButton(int slot, int position)
{
    const SlotGrid g = grid();
    auto button = std::make_shared<SlotButton>(slot, g);
    button->setTransform(at(g.slotOrigin(position)));
    connect(*button, &GalleryController::load);
    m_slotArea->addSubview(button);
    return button;
}

std::shared_ptr<Button> GalleryController::createDeleteButton(int slot, int position)
{
    auto button = GalleryWidgets::imageButton("CrossX1.png", { 0, 0, SlotGrid::kDeleteSize, SlotGrid::kDeleteSize },
        m_slotArea.get());
    // deleteQila() uses the tag as an index into both button lists, so it has to be kept equal to
    // the button's place in them.
    button->tag = slot;
    button->setTransform(at(grid().deleteOrigin(position)));
    connect(*button, &GalleryController::deleteQila);
    return button;
}

void GalleryController::setContentSize(int count)
{
    if (!m_scroller)
        return;
    const Size size = grid().contentSize(count);
    // The slots start 10 below the top of the content. loadVisibleThumbnails() takes this offset
    // off again through the frame, so it need not know the number.
    m_slotArea->setFrame({ 0, 10, size.width, size.height });
    m_scroller->setContentSize(size);
}

void GalleryController::returnFromSaveload(Button*)
{
    if (!acting())
        return;
    // Cleared before the fade, not after it, so the closing panel takes no further part in
    // orientation changes.
    m_open = false;
    unregisterSaveLoad();
    fadeOut({});
}

// Only the gallery's own references are dropped; the views stay in the panel while it fades. The
// scroller and the slot buttons are kept until the end of the fade, where fadeOut() releases them.
void GalleryController::unregisterSaveLoad()
{
    m_close.reset();
    m_save.reset();
    m_deleteMode.reset();
    m_bottomMask.reset();
}

void GalleryController::fadeOut(std::function<void()> then)
{
    auto panel = m_panel;
    auto pen = m_host ? m_host->penStatePanel() : nullptr;
    std::weak_ptr<GalleryController*> alive = m_alive;
    animate(
        kFade,
        [panel, pen] {
            panel->setAlpha(0);
            if (pen)
                pen->setAlpha(1);
        },
        [panel, alive, then = std::move(then)](bool) {
            panel->removeFromSuperview();
            auto self = alive.lock();
            // If the gallery was opened again during the fade, m_panel is already the new panel
            // and the buttons and queue belong to it. Clearing them then would empty the gallery
            // now on screen.
            if (self && (*self)->m_panel == panel) {
                (*self)->m_panel.reset();
                (*self)->m_scroller.reset();
                (*self)->m_slotArea.reset();
                (*self)->m_buttons.clear();
                (*self)->m_deleteButtons.clear();
                (*self)->m_thumbnails.reset();
                (*self)->m_thumbnailOrder.clear();
            }
            // The follow-up is skipped when the gallery is gone, but it does not depend on the
            // panel still being the current one.
            if (self && then)
                then();
        });
}

// ---------------------------------------------------------------- orientation

void GalleryController::adaptSaveLoad()
{
    // The phone layouts are fixed, so only an open tablet gallery is rearranged.
    if (m_options.phone || !m_open || !m_panel)
        return;
    const bool wasPortrait = m_portrait;
    const bool shortScreen = m_options.zoll11 || m_options.iPadNewAir;
    const double narrow = m_options.iPadNewAir ? 712 : 715;
    auto move = [](const std::shared_ptr<View>& view, double x, double y) {
        if (view)
            view->setTransform(AffineTransform::makeTranslation(x, y));
    };
    // Read before the frame and content size change below, since the scroller may adjust its
    // offset to fit them.
    const Point offset = m_scroller->contentOffset();
    if (m_host && m_host->isPortrait()) {
        // Brings the right-hand buttons inside the narrower panel. The close button spans 950 to
        // 1010 in landscape; less 256 it ends at 754 of 768, and less 306 at 704, within both 712
        // and 715.
        const double shift = shortScreen ? -306 : -256;
        m_panel->setFrame({ 0, 0, shortScreen ? narrow : 768, 1024 });
        move(m_close, shift, 0);
        move(m_save, shift, 256);
        move(m_deleteMode, 0, 256);
        // Keeps the mask on the scroller's lower edge: 640 + 250 + 30 = 920, which is 90 + 830. In
        // landscape on a short screen the lift does the same: 640 - 50 + 30 = 620 = 90 + 530.
        move(m_bottomMask, 0, 250);
        m_scroller->setFrame(kTabletPortraitScroller);
        // Set before setContentSize(), because grid() chooses the portrait layout by it.
        m_portrait = true;
        setContentSize(static_cast<int>(m_buttons.size()));
        // Scaled only on a real turn, as this method may run again in the same orientation. An
        // offset of 400 becomes 500 in portrait, and the 4/5 in the other branch brings it back to
        // 400.
        if (!wasPortrait)
            m_scroller->setContentOffset({ offset.x, offset.y * 5 / 4 }, false);
    } else {
        m_panel->setFrame(shortScreen ? Rect { 0, 0, 1024, narrow } : kTabletPanel);
        const double lift = shortScreen ? -50 : 0;
        move(m_close, 0, 0);
        move(m_save, 0, lift);
        move(m_deleteMode, 0, lift);
        move(m_bottomMask, 0, lift);
        m_scroller->setFrame(shortScreen ? Rect { 10, 90, 1004, 530 } : kTabletScroller);
        m_portrait = false;
        setContentSize(static_cast<int>(m_buttons.size()));
        if (wasPortrait)
            m_scroller->setContentOffset({ offset.x, offset.y * 4 / 5 }, false);
    }
    const SlotGrid g = grid();
    const int count = static_cast<int>(m_buttons.size());
    for (int n = 0; n < count; ++n)
        m_buttons[n]->setTransform(at(g.slotOrigin(SlotGrid::position(n, count))));
    // The list may also hold delete buttons that were taken off screen when delete mode ended;
    // moving those does no harm.
    for (const auto& button : m_deleteButtons)
        button->setTransform(at(g.deleteOrigin(SlotGrid::position(button->tag, count))));
    loadVisibleThumbnails();
}

// ---------------------------------------------------------------- thumbnails

void GalleryController::loadVisibleThumbnails()
{
    if (!m_scroller || !m_slotArea || !m_thumbnails)
        return;
    const SlotGrid g = grid();
    const double ahead = kReadAhead * g.rowPitch();
    // Turns the scroll offset into the slot area's coordinates, in which the buttons' transforms
    // are given.
    const double shownTop = m_scroller->contentOffset().y - m_slotArea->frame().minY();
    const double top = shownTop - ahead;
    // Were the row pitch 200 and the scroller 580 high, a shownTop of 400 would read from 200 to
    // 1180 and keep from -200 to 1580. Pictures between the two ranges are neither asked for nor
    // dropped, so scrolling back and forth a little does not read them again.
    const double bottom = top + m_scroller->bounds().height() + 2 * ahead;
    const double keepTop = shownTop - kKeepRows * g.rowPitch();
    const double keepBottom = shownTop + m_scroller->bounds().height() + kKeepRows * g.rowPitch();
    const double height = g.slotSize().height;
    const bool down = shownTop >= m_lastTop;
    m_lastTop = shownTop;
    // Still wanted: in the read-ahead range and not shown yet.
    std::vector<int> order;
    std::vector<bool> ordered(m_buttons.size(), false);
    const auto inRange = [&](const SlotButton& button) {
        // The place the button is going to (the model value), not where an
        // animation shows it now.
        const double y = button.transform().ty;
        return y + height >= top && y <= bottom;
    };
    // Slots already asked for keep their earlier order, so scrolling does not push them back
    // behind newer ones. An index beyond the buttons is skipped, because rebuildSlots() empties
    // the buttons before this list is cleared.
    for (int slot : m_thumbnailOrder) {
        if (slot < 0 || slot >= static_cast<int>(m_buttons.size()) || ordered[static_cast<std::size_t>(slot)])
            continue;
        const SlotButton& button = *m_buttons[static_cast<std::size_t>(slot)];
        // Loaded but not arrived means that the thumbnail was asked for and is still awaited.
        if (button.thumbnailLoaded() && !button.thumbnailArrived() && inRange(button)) {
            order.push_back(slot);
            ordered[static_cast<std::size_t>(slot)] = true;
        }
    }
    // Newly in view: after those, in the order the scroll brings them in.
    std::vector<std::pair<double, int>> fresh;
    for (std::size_t slot = 0; slot < m_buttons.size(); ++slot) {
        SlotButton& button = *m_buttons[slot];
        const double y = button.transform().ty;
        if (y + height < keepTop || y > keepBottom) {
            if (button.thumbnailLoaded())
                button.dropThumbnail();
            continue;
        }
        if (!inRange(button)) {
            // Left before its turn: asked again when it comes back.
            if (button.thumbnailLoaded() && !button.thumbnailArrived())
                button.dropThumbnail();
            continue;
        }
        // A slot in range that was asked for but is missing from the list falls through and is
        // asked for again.
        if (ordered[slot] || (button.thumbnailLoaded() && button.thumbnailArrived()))
            continue;
        button.thumbnailRequested();
        // The key makes one ascending sort serve both directions. Rows at 200 and 400 sort as 200,
        // 400 when scrolling down; scrolling up their keys are -200 and -400, so the row at 400
        // comes first.
        fresh.emplace_back(down ? y : -y, static_cast<int>(slot));
    }
    // Slots of the same row have equal keys and stay in slot order.
    std::stable_sort(fresh.begin(), fresh.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [y, slot] : fresh)
        order.push_back(slot);
    m_thumbnailOrder = order;
    // The queue gets the whole list in order of urgency, not just what was added.
    m_thumbnails->want(order);
}

void GalleryController::thumbnailArrived(int slot, const QImage& picture)
{
    // The number may no longer have a button if slots were removed after the request.
    if (slot < 0 || slot >= static_cast<int>(m_buttons.size()))
        return;
    m_buttons[static_cast<std::size_t>(slot)]->showThumbnail(picture);
    // The list holds awaited slots only, and this one is done.
    std::erase(m_thumbnailOrder, slot);
}

// Needed whenever slot numbers change, because requests are known by number alone. After slot 2 is
// deleted, the old slot 5 is slot 4, and a picture still on its way for 5 would land on the wrong
// button. Waiting requests are therefore forgotten and made anew; pictures already shown stay, as
// they move with their buttons.
void GalleryController::renumberedThumbnails()
{
    if (m_thumbnails)
        m_thumbnails->forget();
    for (const auto& button : m_buttons)
        if (button->thumbnailLoaded() && !button->thumbnailArrived())
            button->dropThumbnail();
    m_thumbnailOrder.clear();
    loadVisibleThumbnails();
}

void GalleryController::finishThumbnails()
{
    if (m_thumbnails)
        m_thumbnails->finish();
}

std::size_t GalleryController::thumbnailsWaiting() const { return m_thumbnails ? m_thumbnails->waiting() : 0; }

// ---------------------------------------------------------------- agreement with the store

bool GalleryController::agreesWithStore()
{
    // Only the counts are compared. After a false result the buttons have been replaced, so a
    // caller must not go on using its sender or any button it held; load() and deleteQila() stop
    // there.
    if (m_slots.count() == static_cast<int>(m_buttons.size()))
        return true;
    logDebug("The gallery follows the store: %d slots", m_slots.count());
    rebuildSlots();
    return false;
}

void GalleryController::rebuildSlots()
{
    for (const auto& button : m_buttons)
        button->removeFromSuperview();
    for (const auto& button : m_deleteButtons)
        button->removeFromSuperview();
    m_buttons.clear();
    m_deleteButtons.clear();
    const int count = m_slots.count();
    setContentSize(count);
    for (int n = 0; n < count; ++n)
        m_buttons.push_back(createSlotButton(n, SlotGrid::position(n, count)));
    // In delete mode each new slot needs its delete button at the same index. They are made after
    // the slot buttons so that they lie above them.
    if (deleteMode()) {
        for (int n = 0; n < count; ++n)
            m_deleteButtons.push_back(createDeleteButton(n, SlotGrid::position(n, count)));
    }
    renumberedThumbnails();
}

// ---------------------------------------------------------------- save

void GalleryController::save()
{
    if (!acting() || deleteMode())
        return;
    // The journal is rewritten from memory; never while a replay owns it.
    // A save waiting for the replay takes no second one.
    if (m_savePending)
        return;
    // Set before whenIdle(): if the callback ran at once, setting it afterwards would leave it
    // true and block later saves.
    m_savePending = true;
    std::weak_ptr<GalleryController*> alive = m_alive;
    m_store.whenIdle([alive] {
        if (auto self = alive.lock()) {
            (*self)->m_savePending = false;
            (*self)->saveNow();
        }
    });
}

void GalleryController::saveNow()
{
    // Checked a second time because the gallery may have been closed or put into delete mode
    // during the wait.
    if (!acting() || deleteMode())
        return;
    // The result does not matter here: either way the buttons match the store afterwards, and the
    // count is taken only then.
    agreesWithStore();
    SavePaint paint(m_store);
    // A new slot is expected at the end: with 7 buttons, numbered 0 to 6, it should be slot 7. For
    // another number the buttons are rebuilt from the store instead of being animated.
    const int expected = static_cast<int>(m_buttons.size());
    bool tooLarge = false;
    const std::optional<int> slot = m_slots.save(paint, &tooLarge);
    if (tooLarge)
        showProblem("GallerySaveTooLargeHead", "GallerySaveTooLarge");
    if (!slot)
        return;
    if (*slot != expected) {
        rebuildSlots();
        return;
    }
    showNewSlot(*slot);
}

// The slot must equal the number of buttons before the call, so that the pushed button gets that
// index. No delete button is made, so this is not for delete mode.
void GalleryController::showNewSlot(int slot)
{
    const SlotGrid g = grid();
    // The spare row of the content size holds the new slot.
    setContentSize(slot);
    // Place -1 lies just before the first one; the new button fades in there and moves to place 0
    // with the others.
    auto button = createSlotButton(slot, -1);
    button->setAlpha(0);
    m_buttons.push_back(button);
    animate(kNewSlotFade, [button] { button->setAlpha(1); });
    const int count = slot + 1;
    // Runs from the newest slot to the oldest, each with a longer step: of 5 slots, slot 4 gets
    // rippleDelay(1) and slot 0 gets rippleDelay(5).
    for (int i = count - 1; i >= 0; --i) {
        auto b = m_buttons[static_cast<std::size_t>(i)];
        const Point to = g.slotOrigin(SlotGrid::position(i, count));
        animate(kMove, SlotGrid::rippleDelay(count - i), AnimationCurve::EaseOut, [b, to] { b->setTransform(at(to)); });
    }
    m_scroller->setContentOffset({ 0, 0 }, true);
    loadVisibleThumbnails();
}

// ---------------------------------------------------------------- load

void GalleryController::load(Button* sender)
{
    if (!acting() || deleteMode() || !sender)
        return;
    const int slot = sender->tag;
    // Accepts only the button now standing at that index. A deleted slot's button that is still
    // shrinking away keeps its old tag, which by then may belong to another slot.
    if (slot < 0 || slot >= static_cast<int>(m_buttons.size()) || m_buttons[static_cast<std::size_t>(slot)].get() != sender)
        return;
    if (!agreesWithStore())
        return;
    logDebug("LOAD %i", slot);
    SlotProblem problem = SlotProblem::None;
    // Read before the fade, so that a document that cannot be read leaves the gallery open with a
    // message.
    std::optional<SlotDocument> document = readSlotDocument(m_slots, slot, &problem);
    if (!document) {
        const bool tooLarge = problem == SlotProblem::TooLarge;
        showProblem(tooLarge ? "GalleryTooLargeHead" : "GalleryDamagedHead", tooLarge ? "GalleryTooLarge" : "GalleryDamaged");
        return;
    }
    // m_open stays true during this fade, unlike when closing, so saveLoad() cannot open a second
    // panel before finishLoad() has run.
    m_loading = true;
    std::weak_ptr<GalleryController*> alive = m_alive;
    fadeOut([alive, slot, doc = std::move(*document)] {
        if (auto self = alive.lock())
            (*self)->finishLoad(slot, doc);
    });
}

void GalleryController::finishLoad(int slot, const SlotDocument& document)
{
    m_open = false;
    m_loading = false;
    unregisterSaveLoad();
    // A redraw or film still running finishes first; the load follows it.
    std::weak_ptr<GalleryController*> alive = m_alive;
    // The document is copied into the callback, since the reference belongs to the fade's own
    // callback and may be gone before the store is idle.
    m_store.whenIdle([alive, slot, document] {
        auto self = alive.lock();
        if (!self)
            return;
        GalleryController& g = **self;
        if (g.m_host && g.m_host->sphereActive())
            g.m_host->weakTurnOffSphere();
        logDebug("Loading gallery slot %d", slot);
        g.m_store.doRecoverFromGroup(document.group, document.strokes);
    });
}

// ---------------------------------------------------------------- delete

void GalleryController::createDeleteButtons(Button* sender)
{
    if (!acting() || !sender)
        return;
    // A second tap ends delete mode. The buttons only leave the screen here; the list is cleared
    // when the mode is next turned on.
    if (sender->isSelected()) {
        sender->setSelected(false);
        for (const auto& button : m_deleteButtons)
            button->removeFromSuperview();
        return;
    }
    // Selected before the check, because rebuildSlots() makes delete buttons only if deleteMode()
    // is already true.
    sender->setSelected(true);
    if (!agreesWithStore())
        return; // the rebuild made the delete buttons
    m_deleteButtons.clear();
    const int count = static_cast<int>(m_buttons.size());
    for (int n = 0; n < count; ++n)
        m_deleteButtons.push_back(createDeleteButton(n, SlotGrid::position(n, count)));
}

void GalleryController::deleteQila(Button* sender)
{
    if (!acting() || !deleteMode() || !sender)
        return;
    const int slot = sender->tag;
    // One index is used for both lists below, so they must be equally long and the sender must be
    // the button standing there.
    if (slot < 0 || slot >= static_cast<int>(m_deleteButtons.size())
        || m_deleteButtons[static_cast<std::size_t>(slot)].get() != sender
        || m_deleteButtons.size() != m_buttons.size())
        return;
    if (!agreesWithStore())
        return;
    m_slots.deleteSlot(slot);
    const auto index = static_cast<std::ptrdiff_t>(slot);
    // These references keep both views for the animation after they leave the lists.
    auto removed = m_buttons[static_cast<std::size_t>(slot)];
    auto removedDelete = m_deleteButtons[static_cast<std::size_t>(slot)];
    m_buttons.erase(m_buttons.begin() + index);
    m_deleteButtons.erase(m_deleteButtons.begin() + index);
    // Closes the gap in the numbers at once, so a tap during the animation already finds the right
    // slot.
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        m_buttons[i]->tag = static_cast<int>(i);
        m_deleteButtons[i]->tag = static_cast<int>(i);
    }

    const SlotGrid g = grid();
    const int count = static_cast<int>(m_buttons.size());
    // The removed slot shrinks away where it stood.
    removed->userInteractionEnabled = false;
    removedDelete->userInteractionEnabled = false;
    removedDelete->setAlpha(0);
    // Moves the position from the transform into the frame without showing it. The shrinking below
    // replaces the whole transform; had the translation stayed in it, the slot would slide towards
    // the area's corner as it shrank.
    performWithoutAnimation([&] {
        removed->setTransform(AffineTransform::identity());
        // The count is already one lower. Deleting slot 3 of 5 gives place 4 - 3 = 1, where it
        // stood behind slot 4.
        removed->setFrame({ g.slotOrigin(count - slot), g.slotSize() });
    });
    animate(
        kRemove,
        [removed] {
            removed->setAlpha(0);
            removed->setTransform(AffineTransform::makeScale(0.1, 0.1));
        },
        [removed, removedDelete](bool) {
            removed->removeFromSuperview();
            removedDelete->removeFromSuperview();
        });
    // The older slots close the gap; the newer ones keep their places.
    for (int i = slot - 1; i >= 0; --i) {
        auto b = m_buttons[static_cast<std::size_t>(i)];
        auto d = m_deleteButtons[static_cast<std::size_t>(i)];
        const int position = SlotGrid::position(i, count);
        const Point to = g.slotOrigin(position), toDelete = g.deleteOrigin(position, true);
        // The slot next to the gap starts first. With slot 3 deleted, slot 2 gets rippleDelay(1)
        // and slot 0 gets rippleDelay(3).
        animate(kMove, SlotGrid::rippleDelay(slot - i), AnimationCurve::EaseOut, [b, d, to, toDelete] {
            b->setTransform(at(to));
            d->setTransform(at(toDelete));
        });
    }
    setContentSize(count);
    // Must follow the new tags and transforms, since the requests go by index and by the places
    // the buttons are heading for.
    renumberedThumbnails();
}

// ---------------------------------------------------------------- received drawings

std::shared_ptr<ImportCard> GalleryController::receiveDocument(const ReceivedDocument& document, Added added,
                                                             Discarded discarded)
{
    if (!m_root)
        return nullptr;
    // Made once, so the card shows the same thumbnail that is stored if the user accepts. A null
    // one gives the card an empty image.
    const QImage thumbnail = m_slots.thmbFromImage(document.picture);
    const Image shown = thumbnail.isNull() ? Image() : Image(thumbnail, thumbnail.devicePixelRatio());
    std::weak_ptr<GalleryController*> alive = m_alive;
    // The answer comes after this method has returned, so the callback keeps its own copies of the
    // document and the thumbnail. If the gallery is gone by then, neither added nor discarded is
    // called.
    return ImportCard::popImageForImport(*m_root, shown, m_options.phone,
        [alive, document, thumbnail, added = std::move(added), discarded = std::move(discarded)](bool accepted) {
            auto self = alive.lock();
            if (!self)
                return;
            if (!accepted) {
                if (discarded)
                    discarded();
                return;
            }
            GalleryController& g = **self;
            const std::optional<int> slot
                = g.m_slots.storeDataGroup(document.groupText, document.strokeText, thumbnail);
            // Also called on failure, with an empty slot, so the caller learns the outcome either
            // way.
            if (added)
                added(slot);
            if (!slot) {
                logWarning("The received drawing was not added: the gallery is full or cannot be written");
                return;
            }
            if (!g.acting())
                return; // a closed gallery reads the store when it opens
            // showNewSlot() makes no delete button. Used in delete mode it would leave the two
            // lists unequal, and deleteQila() would then refuse every tap.
            if (g.deleteMode() || *slot != static_cast<int>(g.m_buttons.size()))
                g.rebuildSlots();
            else
                g.showNewSlot(*slot);
        });
}

std::shared_ptr<ImportCard> GalleryController::importDataGroupImmediate(const std::string& group,
                                                                      const std::string& strokes,
                                                                      std::string_view thumbnailText)
{
    // No callbacks are passed, so the outcome shows only in the gallery and the log.
    return receiveDocument({ group, strokes, stringToUIImage(thumbnailText) });
}

std::shared_ptr<ImportCard> GalleryController::importDataGroupImmediate(const std::string& group,
                                                                      const std::string& strokes,
                                                                      const QImage& picture)
{
    return receiveDocument({ group, strokes, picture });
}

} // namespace rodozidi
