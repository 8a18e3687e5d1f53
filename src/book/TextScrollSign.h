// The sign at the bottom of a page's text that more of it lies below: the
// text fades into the page and a small arrow points down. It goes away when
// the reader has scrolled to the end.
#pragma once

#include "platform/ScrollView.h"
#include "platform/View.h"

#include <memory>

namespace rodozidi {

class WebView;

class TextScrollSign : public View, public ScrollViewDelegate {
public:
    static constexpr double kHeight = 36;

    explicit TextScrollSign(const Rect& frame);
    // Lays a sign over the bottom edge of `text`, in its superview.
    static std::shared_ptr<TextScrollSign> attach(WebView& text);

    // Whether text lies below the visible part.
    bool moreBelow() const;

    void drawRect(QPainter& painter, const Rect& rect) override;
    void scrollViewDidScroll(ScrollView&) override { setNeedsDisplay(); }

private:
    std::weak_ptr<ScrollView> m_scroll;
};

} // namespace rodozidi
