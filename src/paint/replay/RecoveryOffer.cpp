/*
 * Shows the dialog that asks whether to bring back the drawing found in the journal, and carries
 * out the answer. A request blocks input and redraws, picks a layout for phone or tablet and
 * builds the dialog in a parent view. Both answers pass through one gate, so only the first
 * counts. Yes fades the dialog out first and then hands the found texts to the store's load and
 * replay; No resets the document at once and fades afterwards. Button and animation callbacks hold
 * a weak token in place of the object, so they do nothing once it is gone.
 */
#include "paint/replay/RecoveryOffer.h"

#include "paint/document/ThumbnailCodec.h"
#include "paint/render/PaintViewEngine.h"
#include "paint/replay/DocumentMaster.h"
#include "paint/replay/FullRedraw.h"
#include "paint/replay/PaintDocumentStore.h"
#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/LocalizedStrings.h"
#include "platform/core/Log.h"

#include <algorithm>

namespace rodozidi {

// The dialog rectangle is in the parent's coordinates, everything else in the dialog's own. The
// yes and no points are the top left corners of 180 x 60 button containers.
struct RecoveryOffer::Layout {
    Rect dialog;
    Rect heading;
    double headingSize;
    Point yes;
    Point no;
    // Picture height, and the picture centred in (x0, x0 + width) at y0.
    double pictureHeight;
    double pictureX0, pictureWidth, pictureY0;
};

RecoveryOffer::RecoveryOffer(PaintDocumentStore& store)
    : m_store(store)
    , m_alive(std::make_shared<RecoveryOffer*>(this))
{
}

RecoveryOffer::~RecoveryOffer()
{
    // The parent view holds the dialog too, so letting go of the member alone would leave it on
    // the screen.
    if (m_dialog)
        m_dialog->removeFromSuperview();
}

// Blocks input and redraws before the dialog is built, and clears the answer flag so that a
// repeated request can be answered again.
void RecoveryOffer::requestForRecover()
{
    m_store.engine().properties().fullBlock = true;
    m_store.fullRedraw().setRefusing(true);
    m_answered = false;
    if (m_store.engine().properties().iPhone)
        reconstructDialogIPhone();
    else
        reconstructDialog();
}

void RecoveryOffer::reconstructDialog()
{
    // The master's root view is preferred, then the paint view's parent, and the paint view itself
    // when it has neither.
    View* parent = nullptr;
    std::shared_ptr<View> root = m_store.master() ? m_store.master()->rootView() : nullptr;
    parent = root ? root.get() : m_store.engine().superview();
    if (!parent)
        parent = &m_store.engine();
    buildDialog({ { 150, 150, 450, 450 }, { 30, 20, 380, 40 }, 24, { 30, 370 }, { 240, 370 }, 270, 45, 360, 80 },
        *parent);
}

void RecoveryOffer::reconstructDialogIPhone()
{
    const double t = m_store.engine().properties().iPhone5 ? 40 : 20;
    // Over the paint view: its parent, where the dialog lies above the
    // surface that takes the canvas touches.
    View* parent = m_store.engine().superview();
    if (!parent)
        parent = &m_store.engine();
    buildDialog({ { 0, t, 270, 390 }, { 15, 10, 310, 40 }, 18, { 30, 265 }, { 30, 320 }, 200, 10, 255, 55 }, *parent);
}

void RecoveryOffer::buildDialog(const Layout& layout, View& parent)
{
    PaintViewEngine& engine = m_store.engine();
    m_dialog = View::make<View>(layout.dialog);
    m_dialog->setBackgroundColor(Color::black());
    m_dialog->setBorderColor(Color::grey(0.5f, 1.0f));
    m_dialog->setBorderWidth(engine.isMetal() ? 0.5 : 3.0);
    m_dialog->setCornerRadius(10);

    auto heading = View::make<Label>(layout.heading);
    heading->setBackgroundColor(Color::clear());
    heading->setText(LocalizedStrings::localized("RecoverHead"));
    heading->setFont(Font::systemFont(layout.headingSize));
    heading->setTextColor(Color::white());
    m_dialog->addSubview(heading);

    m_yes = createButton(LocalizedStrings::localized("RecoverYes"), static_cast<int>(layout.yes.x),
        static_cast<int>(layout.yes.y), *m_dialog);
    m_no = createButton(LocalizedStrings::localized("RecoverNo"), static_cast<int>(layout.no.x),
        static_cast<int>(layout.no.y), *m_dialog);
    // The buttons can outlive this object, since views own them as well; the token expires with
    // the object and a late press then finds nothing to call.
    std::weak_ptr<RecoveryOffer*> alive = m_alive;
    m_no->addAction(
        [alive](Control&) {
            if (auto self = alive.lock())
                (*self)->dontRecover();
        },
        ControlEvent::TouchUpInside);
    m_yes->addAction(
        [alive](Control&) {
            if (auto self = alive.lock())
                (*self)->doRecover();
        },
        ControlEvent::TouchUpInside);
    m_dialog->setAlpha(0);

    // A missing or unreadable thumbnail shows no picture.
    // The file is untrusted: read only as a regular PNG within a budget.
    const QImage found = readUntrustedPng(m_store.journal().thumbnailPath());
    const Image picture = found.isNull() ? Image() : Image(found);
    const Size size = picture.size();
    if (size.width > 0 && size.height > 0) {
        // The width follows the picture's proportions at a fixed height. On the tablet (height
        // 270, width 360) a square picture gets w = 270 and starts at x = 45 + (360 - 270) / 2 =
        // 90; one of 1000 x 100 would need 2700 and is held to 360.
        const double h = layout.pictureHeight;
        // However odd its shape, the picture keeps to its place in the dialog.
        const double w = std::clamp(h * size.width / size.height, 1.0, static_cast<double>(layout.pictureWidth));
        auto image = View::make<ImageView>(
            Rect { layout.pictureX0 + (layout.pictureWidth - w) / 2, layout.pictureY0, w, h });
        image->setImage(picture);
        m_dialog->addSubview(image);
    }
    parent.addSubview(m_dialog);
    auto dialog = m_dialog;
    animate(0.5, [dialog] { dialog->setAlpha(1); });
}

// The label is a sibling added after the button, so it lies over the button's image. The caller
// gets the button for its actions, while the parent owns the container around it.
std::shared_ptr<Button> RecoveryOffer::createButton(const std::string& title, int x, int y, View& parent)
{
    auto container = View::make<View>(Rect { static_cast<double>(x), static_cast<double>(y), 180, 60 });
    auto button = View::make<Button>(Rect { 0, 0, 180, 60 }, ButtonType::Custom);
    button->setAlpha(1);
    button->setImage(Image::named("ButLight.png"), ControlState::Normal);
    button->setImage(Image::named("ButDark.png"), ControlState::Selected);
    auto label = View::make<Label>(Rect { 30, 10, 130, 40 });
    label->setBackgroundColor(Color::clear());
    label->setText(title);
    label->setTextColor(Color::white());
    container->addSubview(button);
    container->addSubview(label);
    button->setTintColor(Color::black());
    parent.addSubview(container);
    return button;
}

bool RecoveryOffer::takeAnswer()
{
    if (!m_dialog || m_answered)
        return false;
    m_answered = true;
    return true;
}

// The dialog stays in m_dialog during the fade, which is why m_answered has to tell an open offer
// from a closing one. When the offer is destroyed meanwhile, the view is still removed but `then`
// is skipped.
void RecoveryOffer::fadeOut(std::function<void()> then)
{
    auto dialog = m_dialog;
    std::weak_ptr<RecoveryOffer*> alive = m_alive;
    animate(
        0.5, [dialog] { dialog->setAlpha(0); },
        [alive, dialog, then = std::move(then)](bool) {
            dialog->removeFromSuperview();
            auto self = alive.lock();
            if (!self)
                return;
            // A new request may have put up another dialog during the fade; that one must stay.
            if ((*self)->m_dialog == dialog)
                (*self)->m_dialog = nullptr;
            if (then)
                then();
        });
}

void RecoveryOffer::doRecover()
{
    if (!takeAnswer())
        return;
    // Capturing `this` relies on fadeOut, which drops the callback when the offer no longer
    // exists. Input stays blocked through the fade.
    fadeOut([this] { loadFoundDrawing(); });
}

// Missing stroke data is loaded as an empty text, and a missing group text is passed on as such.
// Refusal is lifted before the load so that its replay can be accepted. If no redraw is in process
// afterwards, nothing else would return input, so it is unblocked here.
void RecoveryOffer::loadFoundDrawing()
{
    logDebug("START RECONSTRUCT");
    DocumentJournal& journal = m_store.journal();
    const std::optional<std::string> group = journal.recoverDataGroup();
    std::string strokes = journal.recoverData().value_or(std::string {});
    m_store.fullRedraw().setRefusing(false);
    // The found files are the document's again only once the replay has
    // the drawing. Its strokes are read, and the files rewritten from them,
    // on the engine's queue, not here: a long drawing takes seconds, and
    // most found journals are in the writer's form already and stay as
    // they are.
    m_store.loadAndReplay(group, std::move(strokes), [&journal] { journal.recoveryAnswered(); });
    // Input returns when the replay has run.
    if (!m_store.fullRedraw().inProcess())
        m_store.engine().properties().fullBlock = false;
    logDebug("END RECONSTRUCT");
}

// The journal hears the answer before resetFile, because the found files are kept as they are
// until then. Input and redraws return at once, while the dialog is still fading.
void RecoveryOffer::dontRecover()
{
    if (!takeAnswer())
        return;
    m_store.journal().recoveryAnswered();
    m_store.resetFile();
    m_store.engine().properties().fullBlock = false;
    m_store.fullRedraw().setRefusing(false);
    fadeOut({});
}

} // namespace rodozidi
