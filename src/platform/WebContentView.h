// The page of a web view: a QTextDocument laid out at the view's width and
// drawn where the scroll view shows it. A tap on a link hands the link to
// the web view.
#pragma once

#include "platform/View.h"

#include <QColor>

#include <functional>
#include <memory>
#include <string>

class QTextDocument;

namespace rodozidi {

class WebContentView : public View {
public:
    explicit WebContentView(const Rect& frame = {});
    ~WebContentView() override;

    // Sets the page; `base` is the page's own path (links and images resolve against it).
    void setPage(const QString& html, const std::string& base);
    // Lays the page out at `width`; returns its size.
    Size layoutAt(double width);
    std::string linkAt(Point point) const;
    // Where a tapped link goes.
    std::function<void(const std::string& href)> onLink;

    void drawRect(QPainter& painter, const Rect& rect) override;
    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet&, const Event&) override {}
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet&, const Event&) override { m_pressedLink.clear(); }

private:
    std::unique_ptr<QTextDocument> m_document;
    QColor m_textColour;
    std::string m_pressedLink;
    Point m_pressedAt;
};

} // namespace rodozidi
