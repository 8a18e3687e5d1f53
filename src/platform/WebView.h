// Shows an HTML page of the bundle, set by QTextDocument (our pages are
// written in the subset it renders), in a scroll view. Images come from the
// bundle by file name; a click or tap on a link opens the linked page when it
// lies inside the bundle, and nothing else. The navigation delegate hears
// that a page has finished loading on a later turn of the main queue, as a
// browser would tell it. Keys scroll the page while it is the first responder.
#pragma once

#include "platform/View.h"

#include <memory>
#include <string>

namespace rodozidi {

class ScrollView;
class WebContentView;
class WebView;

class WebViewNavigationDelegate {
public:
    virtual ~WebViewNavigationDelegate() = default;
    virtual void webViewDidFinishNavigation(WebView&) {}
    // Before a link inside the bundle is followed; false stays on the page.
    virtual bool webViewShouldFollowLink(WebView&, const std::string& /*path*/) { return true; }
};

class WebView : public View {
public:
    // Space around the page's text, as a browser's body margin.
    static constexpr double kPageMargin = 8;
    static constexpr double kLineStep = 40;

    explicit WebView(const Rect& frame = {});
    ~WebView() override;

    const std::shared_ptr<ScrollView>& scrollView() const { return m_scrollView; }
    void setNavigationDelegate(std::weak_ptr<WebViewNavigationDelegate> delegate) { m_delegate = std::move(delegate); }

    // A page from a file path or file URL. False when it cannot be read; the
    // view then stays as it was and no finish is reported.
    bool loadFileURL(const std::string& pathOrUrl);
    // A page from text; images and links resolve against the bundle folder.
    void loadHTMLString(const std::string& html);
    const std::string& currentPath() const { return m_path; }
    bool isLoading() const { return m_loading; }
    // The page's height at the view's width.
    Size documentSize();

    // The target of the link under a point of this view, or empty.
    std::string linkAt(Point point);
    // As a click on such a link: pages inside the bundle only.
    bool followLink(const std::string& href);

    bool canBecomeFirstResponder() const override { return true; }
    bool keyPressed(const KeyPress& key) override;
    void layoutSubviews() override;

private:
    void show(const QString& html, const std::string& path);
    void reportFinished();

    std::shared_ptr<ScrollView> m_scrollView;
    std::shared_ptr<WebContentView> m_content;
    std::weak_ptr<WebViewNavigationDelegate> m_delegate;
    std::string m_path;
    bool m_loading { false };
    std::uint64_t m_loadNumber { 0 };
};

} // namespace rodozidi
