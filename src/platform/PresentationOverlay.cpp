/*
 * Lays a view over a whole tree to take its taps and keys, fading in and out, and separately
 * queues turns so that a tree shows one at a time. ModalTurn::take runs its callback at once when
 * the tree is free and otherwise waits; end passes the tree to the next in line. The queues sit in
 * a static list without a lock, so take, screenTaken and end belong on one thread.
 */
#include "platform/PresentationOverlay.h"

#include <deque>
#include <vector>

namespace rodozidi {

PresentationOverlay::PresentationOverlay(const Rect& frame)
    : View(frame)
{
    autoresizingMask = Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight;
}

PresentationOverlay::~PresentationOverlay()
{
    // For an overlay destroyed without a dismissal, for instance together with its tree.
    if (auto gone = std::move(onGone))
        gone();
}

void PresentationOverlay::showOver(View& host, bool animated)
{
    View* top = &host;
    while (top->superview())
        top = top->superview();
    // Kept out of any animation around the call, so that the fade starts from a settled frame and
    // alpha.
    performWithoutAnimation([&] {
        setFrame(top->bounds());
        setAlpha(animated ? 0 : 1);
    });
    top->addSubview(std::static_pointer_cast<View>(shared_from_this()));
    if (animated)
        animate(kFadeDuration, 0, AnimationCurve::EaseOut, [this] { setAlpha(1); });
}

void PresentationOverlay::dismiss(bool animated, std::function<void()> completion)
{
    // A second call during the fade does nothing, and its completion is not run.
    if (m_dismissing)
        return;
    m_dismissing = true;
    // Keep ourselves (and the presenting controller) until the end.
    auto self = std::static_pointer_cast<PresentationOverlay>(shared_from_this());
    // The captured self keeps the overlay alive through its removal. Moving owner into keep lets
    // the presenting controller last until both callbacks have run, then releases it.
    auto finish = [self, completion = std::move(completion)](bool) {
        self->removeFromSuperview();
        auto keep = std::move(self->owner);
        if (auto gone = std::move(self->onGone))
            gone();
        if (completion)
            completion();
    };
    userInteractionEnabled = false;
    if (!animated) {
        finish(true);
        return;
    }
    animate(kFadeDuration, 0, AnimationCurve::EaseIn, [this] { setAlpha(0); }, finish);
}

void PresentationOverlay::touchesBegan(const TouchSet&, const Event&)
{
    if (!m_dismissing && onTapOutside)
        onTapOutside();
}

bool PresentationOverlay::keyPressed(const KeyPress& key)
{
    if (m_dismissing)
        return false;
    if (onKey && onKey(key))
        return true;
    // A modal overlay swallows even the keys that onKey declined.
    return modal;
}

std::shared_ptr<PresentationOverlay> PresentationOverlay::frontmost(View& root)
{
    if (root.isHidden())
        return nullptr;
    // Goes from the last subview to the first, depth first. An overlay is returned before its own
    // subviews are looked at; one being dismissed is passed over, but still searched inside.
    const auto subviews = root.subviews();
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
        if (auto overlay = std::dynamic_pointer_cast<PresentationOverlay>(*it); overlay && !overlay->isDismissing())
            return overlay;
        if (auto inner = frontmost(**it))
            return inner;
    }
    return nullptr;
}

// --- turns ---------------------------------------------------------------------

namespace {

struct Screen {
    std::weak_ptr<View> root;
    // Only compared, not followed, as is a turn's m_screen, so both may outlast the view.
    const View* key { nullptr };
    std::shared_ptr<ModalTurn> shown;
    std::deque<std::shared_ptr<ModalTurn>> waiting;
};

std::vector<Screen>& screens()
{
    static std::vector<Screen> all;
    return all;
}

const View* rootOf(View& view)
{
    View* root = &view;
    while (root->superview())
        root = root->superview();
    return root;
}

// The screen of `root`; a screen whose tree has gone is forgotten.
Screen* screenOf(const View* root, bool make)
{
    auto& all = screens();
    // Done before the search, so that a new tree at a reused address does not inherit the old
    // one's queue. Erasing and adding move the entries, so a pointer from an earlier call may no
    // longer hold.
    std::erase_if(all, [](const Screen& s) { return s.root.expired(); });
    for (Screen& s : all)
        if (s.key == root)
            return &s;
    if (!make)
        return nullptr;
    all.push_back({ const_cast<View*>(root)->weak_from_this(), root, nullptr, {} });
    if (all.back().root.expired()) {
        // A tree nobody owns (a view on the stack) keeps no turns.
        all.pop_back();
        return nullptr;
    }
    return &all.back();
}

} // namespace

std::shared_ptr<ModalTurn> ModalTurn::take(View& host, std::function<void()> show)
{
    auto turn = std::make_shared<ModalTurn>();
    const View* root = rootOf(host);
    turn->m_screen = root;
    Screen* screen = screenOf(root, true);
    if (screen && screen->shown) {
        turn->m_show = std::move(show);
        screen->waiting.push_back(turn);
        return turn;
    }
    // Recorded before show runs, so that a turn ended inside show is found as the shown one.
    // Without a screen the turn shows at once and is not recorded.
    if (screen)
        screen->shown = turn;
    turn->m_shown = true;
    if (show)
        show();
    return turn;
}

bool ModalTurn::screenTaken(View& view)
{
    const Screen* screen = screenOf(rootOf(view), false);
    return screen && screen->shown;
}

void ModalTurn::end()
{
    if (m_ended)
        return;
    m_ended = true;
    m_show = nullptr;
    Screen* screen = screenOf(m_screen, false);
    if (!screen)
        return;
    // A turn still waiting just leaves the queue; the shown one stays.
    if (screen->shown.get() != this) {
        std::erase_if(screen->waiting, [this](const auto& t) { return t.get() == this; });
        return;
    }
    screen->shown.reset();
    // The next in line; one that shows nothing ends at once.
    while (!screen->waiting.empty() && !screen->shown) {
        auto next = screen->waiting.front();
        screen->waiting.pop_front();
        // Set before show runs: a turn that ends itself there hands on to the next from inside
        // that call, and this loop then finds a turn shown or nobody waiting.
        screen->shown = next;
        next->m_shown = true;
        auto show = std::move(next->m_show);
        next->m_show = nullptr;
        if (show)
            show();
        // `show` may have ended turns and changed the list of screens.
        screen = screenOf(m_screen, false);
        if (!screen)
            return;
    }
}

} // namespace rodozidi
