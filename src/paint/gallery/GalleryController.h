// The gallery screen: a panel over the whole main screen with one thumbnail
// button per slot of the SlotStore (newest first, in a scrolling grid), a
// close button, Save (the current drawing becomes a new slot) and a
// delete-mode button that puts a delete button on every slot. A tap on a
// slot closes the gallery and loads the drawing through the document
// store's load, which waits for a running redraw or film. It also shows the
// card that offers a received drawing to the gallery.
//
// Guards: while a load fades the gallery out, every further tap does
// nothing; a damaged slot is reported and left alone; the screen's buttons
// are brought back into agreement with the store before Save, a load or a
// delete act, whatever added or removed slots behind the gallery's back.
#pragma once

#include "paint/gallery/ReceivedDocument.h"
#include "paint/gallery/SlotGrid.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QImage;

namespace rodozidi {

class AlertController;
class Button;
class GalleryHost;
class ImageView;
class ImportCard;
class PaintDocumentStore;
class ScrollView;
class SlotButton;
class SlotStore;
class ThumbnailQueue;
class View;

struct GalleryOptions {
    bool phone { false };
    // Phones with the taller screen (a longer grid, lower buttons).
    bool iPhoneX { false };
    // Tablets with the shorter landscape and narrower portrait gallery.
    bool zoll11 { false };
    bool iPadNewAir { false };
};

class GalleryController {
public:
    // Durations of the screen's animations.
    static constexpr double kFade = 0.3;
    static constexpr double kNewSlotFade = 0.8;
    static constexpr double kMove = 0.2;
    static constexpr double kRemove = 0.5;

    // `root`: the main screen's root view (the panel and the cards go on it).
    // The store is the paint view's document store; the host may be null.
    GalleryController(std::shared_ptr<View> root, PaintDocumentStore& store, SlotStore& slots,
                      GalleryHost* host = nullptr, GalleryOptions options = {});
    ~GalleryController();
    GalleryController(const GalleryController&) = delete;
    GalleryController& operator=(const GalleryController&) = delete;

    // The main screen answers the gallery's questions once it is built.
    void setHost(GalleryHost* host) { m_host = host; }

    // --- the main screen's calls
    // The export menu's gallery entry: nothing during a stroke; declines a
    // recovery offer still on screen, then opens the gallery.
    void takePicture6();
    // The main screen's layout pass for an orientation (tablets only).
    void adaptSaveLoad();
    // A received drawing: the import card; Add stores it as a new slot (and
    // shows it in the open gallery), Discard stores nothing. After an Add,
    // `added` hears the new slot, or nothing when the store refused.
    // `discarded` hears a Discard.
    using Added = std::function<void(std::optional<int> slot)>;
    using Discarded = std::function<void()>;
    std::shared_ptr<ImportCard> receiveDocument(const ReceivedDocument& document, Added added = {},
                                                Discarded discarded = {});
    // The same from the exchange reader's parts: the thumbnail as Base64
    // text (an exchange text) or as the received image.
    std::shared_ptr<ImportCard> importDataGroupImmediate(const std::string& group, const std::string& strokes,
                                                         std::string_view thumbnailText);
    std::shared_ptr<ImportCard> importDataGroupImmediate(const std::string& group, const std::string& strokes,
                                                         const QImage& picture);
    bool inSaveLoad() const { return m_open; }
    // The document store the gallery loads into (whose recovery offer comes
    // before any import card).
    PaintDocumentStore& documentStore() { return m_store; }

    // --- the gallery's own actions
    void saveLoad();
    void save();
    void load(Button* sender);
    void deleteQila(Button* sender);
    void createDeleteButtons(Button* sender);
    void returnFromSaveload(Button* sender);

    // --- what is on screen
    const std::shared_ptr<View>& panel() const { return m_panel; }
    const std::shared_ptr<ScrollView>& scroller() const { return m_scroller; }
    const std::shared_ptr<View>& slotArea() const { return m_slotArea; }
    const std::vector<std::shared_ptr<SlotButton>>& buttons() const { return m_buttons; }
    const std::vector<std::shared_ptr<Button>>& deleteButtons() const { return m_deleteButtons; }
    const std::shared_ptr<Button>& closeButton() const { return m_close; }
    const std::shared_ptr<Button>& saveButton() const { return m_save; }
    const std::shared_ptr<Button>& saveLoadDeleteButton() const { return m_deleteMode; }
    bool portraitSaveLoad() const { return m_portrait; }
    bool deleteMode() const;
    // A load has been tapped and the gallery is fading out.
    bool loading() const { return m_loading; }
    // The damaged-slot message, while it is shown.
    std::shared_ptr<AlertController> damagedMessage() const;
    // The grid the buttons stand on now.
    SlotGrid grid() const;
    // Waits for the thumbnails asked for so far and shows them (tests).
    void finishThumbnails();
    // Thumbnails waiting for the decoder (tests).
    std::size_t thumbnailsWaiting() const;

private:
    class ScrollWatcher;
    class SavePaint;
    struct Layout;

    const Layout& layout() const;
    void build();
    // The button's touch-up runs the action while the gallery lives.
    void connect(Button& button, void (GalleryController::*action)(Button*));
    void saveTapped(Button*) { save(); }
    void initSlots(const Layout& layout);
    std::shared_ptr<SlotButton> createSlotButton(int slot, int position);
    std::shared_ptr<Button> createDeleteButton(int slot, int position);
    void setContentSize(int count);
    // Thumbnails of the slots in or near the visible part of the scroller
    // are asked for, in the order they came into view; those far from it
    // are let go.
    void loadVisibleThumbnails();
    void thumbnailArrived(int slot, const QImage& picture);
    // The slots were numbered anew: what was asked for is asked again.
    void renumberedThumbnails();
    // False (after rebuilding the grid) when the store's count no longer
    // matches the buttons.
    bool agreesWithStore();
    void rebuildSlots();
    // Screen side of a new slot n (the files are written): fade it in left of
    // the first place and ripple every slot to its place.
    void showNewSlot(int slot);
    void saveNow();
    // An alert with the texts of these two string keys and an OK.
    void showProblem(const char* head, const char* text);
    void finishLoad(int slot, const struct SlotDocument& document);
    void fadeOut(std::function<void()> then);
    void unregisterSaveLoad();
    bool acting() const { return m_open && !m_loading; }

    std::shared_ptr<View> m_root;
    PaintDocumentStore& m_store;
    SlotStore& m_slots;
    GalleryHost* m_host;
    GalleryOptions m_options;

    bool m_open { false };
    bool m_loading { false };
    bool m_portrait { false };
    bool m_savePending { false };
    std::shared_ptr<View> m_panel;
    std::shared_ptr<ScrollView> m_scroller;
    std::shared_ptr<View> m_slotArea;
    std::shared_ptr<ImageView> m_topMask;
    std::vector<std::shared_ptr<SlotButton>> m_buttons;
    std::vector<std::shared_ptr<Button>> m_deleteButtons;
    // Kept for the orientation layout: saveload1 to saveload4.
    std::shared_ptr<Button> m_close;
    std::shared_ptr<Button> m_save;
    std::shared_ptr<Button> m_deleteMode;
    std::shared_ptr<ImageView> m_bottomMask;
    std::shared_ptr<ScrollWatcher> m_watcher;
    // One per gallery open: its time budget is the open's.
    std::unique_ptr<ThumbnailQueue> m_thumbnails;
    // Slots asked for and not yet shown, in the order they came into view.
    std::vector<int> m_thumbnailOrder;
    double m_lastTop { 0 };
    std::weak_ptr<AlertController> m_damaged;
    std::shared_ptr<GalleryController*> m_alive;
};

} // namespace rodozidi
