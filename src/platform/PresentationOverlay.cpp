#include "platform/PresentationOverlay.h"

namespace rodozidi {

PresentationOverlay::PresentationOverlay(const Rect& frame)
    : View(frame)
{
    autoresizingMask = Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight;
}

void PresentationOverlay::showOver(View& host, bool animated)
{
    View* top = &host;
    while (top->superview())
        top = top->superview();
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
    if (m_dismissing)
        return;
    m_dismissing = true;
    // Keep ourselves (and the presenting controller) until the end.
    auto self = std::static_pointer_cast<PresentationOverlay>(shared_from_this());
    auto finish = [self, completion = std::move(completion)](bool) {
        self->removeFromSuperview();
        auto keep = std::move(self->owner);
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
    return modal;
}

std::shared_ptr<PresentationOverlay> PresentationOverlay::frontmost(View& root)
{
    if (root.isHidden())
        return nullptr;
    const auto subviews = root.subviews();
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
        if (auto overlay = std::dynamic_pointer_cast<PresentationOverlay>(*it); overlay && !overlay->isDismissing())
            return overlay;
        if (auto inner = frontmost(**it))
            return inner;
    }
    return nullptr;
}

} // namespace rodozidi
