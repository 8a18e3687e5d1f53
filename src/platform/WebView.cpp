/*
 * Loads a page from a file or a string into a content view that sits in a scroll view, and keeps
 * the two sized to each other. Both ways of loading end in show(), which sets the page, lays it
 * out, scrolls to the top and queues the finish report. A tapped link comes back from the content
 * view to followLink(), which resolves it against the current path, asks the delegate and loads it
 * like any other file.
 */
#include "platform/WebView.h"

#include "platform/core/DispatchQueue.h"
#include "platform/core/Log.h"
#include "platform/Paths.h"
#include "platform/ScrollView.h"
#include "platform/WebContentView.h"

#include <QFile>
#include <QUrl>

#include <algorithm>
#include <filesystem>

namespace rodozidi {

namespace {

// Whether `path` lies inside the bundle folder (after resolving "..").
bool insideBundle(const std::string& path)
{
    std::error_code ec;
    const auto bundle = std::filesystem::weakly_canonical(Paths::bundleFolder(), ec);
    const auto target = std::filesystem::weakly_canonical(path, ec);
    if (ec)
        return false;
    // Compared folder by folder, not as text, so that /app/pages2 does not pass for a part of
    // /app/pages. The bundle folder itself counts as inside.
    const auto [end, _] = std::mismatch(bundle.begin(), bundle.end(), target.begin(), target.end());
    return end == bundle.end();
}

} // namespace

WebView::WebView(const Rect& frame)
    : View(frame)
{
    m_scrollView = std::make_shared<ScrollView>(bounds());
    m_scrollView->autoresizingMask = Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight;
    m_content = std::make_shared<WebContentView>(bounds());
    m_content->onLink = [this](const std::string& href) { followLink(href); };
    m_scrollView->addSubview(m_content);
    addSubview(m_scrollView);
}

WebView::~WebView()
{
    // The page may outlive us for a moment (a touch holds it).
    m_content->onLink = nullptr;
}

Size WebView::documentSize()
{
    layoutIfNeeded();
    return m_scrollView->contentSize();
}

void WebView::layoutSubviews()
{
    // The width decides the page's height, so the text is laid out before the content view and the
    // scroll range take their size from it.
    performWithoutAnimation([&] {
        m_scrollView->setFrame(bounds());
        const Size page = m_content->layoutAt(bounds().width());
        m_content->setFrame({ { 0, 0 }, page });
        m_scrollView->setContentSize(page);
    });
}

bool WebView::loadFileURL(const std::string& pathOrUrl)
{
    const QString given = QString::fromStdString(pathOrUrl);
    const QString path = given.startsWith("file:") ? QUrl(given).toLocalFile() : given;
    QFile file(path);
    // Read before anything is changed: a failure leaves the page, the path and the load number
    // alone.
    if (!file.open(QIODevice::ReadOnly)) {
        logDebug("WebView: cannot read %s\n", pathOrUrl.c_str());
        return false;
    }
    show(QString::fromUtf8(file.readAll()), path.toStdString());
    return true;
}

void WebView::loadHTMLString(const std::string& html)
{
    show(QString::fromStdString(html), Paths::bundleFolder() + "/page.html");
}

void WebView::show(const QString& html, const std::string& path)
{
    m_path = path;
    m_content->setPage(html, path);
    layoutSubviews();
    performWithoutAnimation([&] { m_scrollView->setContentOffset(Point {}, false); });
    m_loading = true;
    // With two loads in a row the first report carries 1, finds the number at 2 and stays silent,
    // so the delegate hears only of the second page.
    const std::uint64_t load = ++m_loadNumber;
    std::weak_ptr<View> weak = weak_from_this();
    // As a browser, told later, and only of the page still shown.
    DispatchQueue::main().async([weak, load] {
        auto self = std::static_pointer_cast<WebView>(weak.lock());
        if (self && self->m_loadNumber == load)
            self->reportFinished();
    });
}

void WebView::reportFinished()
{
    // Cleared before the call, so that a delegate which starts another load from it does not have
    // the new flag wiped.
    m_loading = false;
    if (auto delegate = m_delegate.lock())
        delegate->webViewDidFinishNavigation(*this);
}

std::string WebView::linkAt(Point point)
{
    layoutIfNeeded();
    return m_content->linkAt(m_content->convertPointFrom(point, this));
}

bool WebView::followLink(const std::string& href)
{
    const QUrl url(QString::fromStdString(href));
    if (href.empty() || (url.isRelative() && url.path().isEmpty()))
        return false; // a place on this page: nothing to load
    const QUrl base = QUrl::fromLocalFile(QString::fromStdString(m_path.empty() ? Paths::bundleFolder() + "/" : m_path));
    const QUrl target = base.resolved(url);
    const std::string path = target.toLocalFile().toStdString();
    if (!target.isLocalFile() || !insideBundle(path)) {
        logDebug("WebView: %s lies outside the bundle; not followed\n", href.c_str());
        return false;
    }
    // The delegate may drop the last owner of this view; the extra reference keeps it alive for
    // the load that follows.
    auto keep = weak_from_this().lock();
    if (auto delegate = m_delegate.lock(); delegate && !delegate->webViewShouldFollowLink(*this, path))
        return false;
    return loadFileURL(path);
}

bool WebView::keyPressed(const KeyPress& key)
{
    const Point now = m_scrollView->contentOffset();
    // A page leaves one line of overlap: a view 600 high moves by 560. One lower than 80 still
    // moves by a full line of 40.
    const double page = std::max(kLineStep, bounds().height() - kLineStep);
    const double last = m_scrollView->maximumContentOffset().y;
    double y;
    switch (key.key()) {
    case Qt::Key_Down:
        y = now.y + kLineStep;
        break;
    case Qt::Key_Up:
        y = now.y - kLineStep;
        break;
    case Qt::Key_PageDown:
    case Qt::Key_Space:
        y = now.y + page;
        break;
    case Qt::Key_PageUp:
        y = now.y - page;
        break;
    case Qt::Key_Home:
        y = 0;
        break;
    case Qt::Key_End:
        y = last;
        break;
    default:
        return false;
    }
    m_scrollView->setContentOffset({ now.x, std::clamp(y, 0.0, last) }, false);
    return true;
}

} // namespace rodozidi
